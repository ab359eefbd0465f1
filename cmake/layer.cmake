# Libraries and their include folders.
#
# Every library compiles against include folders laid out in the build tree, holding links to
# exactly the headers it may see: its own headers, and the public headers of the libraries it
# links. A header included the wrong way (a lower layer reaching up, or one game library reaching
# into another's internals) is then not found and the build fails, instead of waiting for a review.
# Includes keep their paths from the project root ("game/world/managers/levels_manager.h").
#
#   tavrin_library(<name> FOLDER <dir> [EXCLUDE <files>...] [DEPENDS <targets>...]
#                  [PUBLIC_HEADERS <files>... | PRIVATE_HEADERS <files>...])
#   tavrin_library(<name> FILES <stem>... [DEPENDS ...] [PUBLIC_HEADERS ...])
#
# FOLDER takes every .cpp and .h below <dir> (relative to the project root) but those EXCLUDE names
# (relative to <dir>), so adding a file needs no CMake edit; FILES names its sources by stem
# relative to the project root ("game/events" for events.h and events.cpp), for a library whose
# folder also holds other libraries. PUBLIC_HEADERS lists the headers other libraries may include,
# relative to <dir> (or to the project root with FILES); without it every header is public but
# those under a detail/ folder and those PRIVATE_HEADERS names (relative to <dir>), for a library
# with a few internals among many public headers. A library without sources yet is an interface
# library, so dependents still link.

set(TAVRIN_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

# Lays out `view` with a link per header (paths relative to the project root), dropping any link
# left from an earlier configure.
function(_tavrin_lay_view view)
  file(REMOVE_RECURSE "${view}")
  file(MAKE_DIRECTORY "${view}")
  foreach(header ${ARGN})
    get_filename_component(folder "${view}/${header}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${view}/${header}" SYMBOLIC)
  endforeach()
endfunction()

function(tavrin_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "FILES;EXCLUDE;DEPENDS;PUBLIC_HEADERS;PRIVATE_HEADERS" ${ARGN})
  set(root "${PROJECT_SOURCE_DIR}")
  set(sources "")
  set(headers "")
  if(ARG_FOLDER)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/${ARG_FOLDER}/*.cpp")
    file(GLOB_RECURSE headers RELATIVE "${root}" CONFIGURE_DEPENDS "${root}/${ARG_FOLDER}/*.h")
    set(base "${ARG_FOLDER}/")
    foreach(excluded ${ARG_EXCLUDE})
      list(REMOVE_ITEM sources "${root}/${base}${excluded}")
      list(REMOVE_ITEM headers "${base}${excluded}")
    endforeach()
  else()
    foreach(stem ${ARG_FILES})
      if(EXISTS "${root}/${stem}.cpp")
        list(APPEND sources "${root}/${stem}.cpp")
      endif()
      if(EXISTS "${root}/${stem}.h")
        list(APPEND headers "${stem}.h")
      endif()
    endforeach()
    set(base "")
  endif()

  # The headers a list names, from the project root; a name that is no file of the library fails.
  foreach(kind PUBLIC PRIVATE)
    set(named_${kind} "")
    foreach(header ${ARG_${kind}_HEADERS})
      if(NOT EXISTS "${root}/${base}${header}")
        message(FATAL_ERROR "${name}: ${kind} header ${base}${header} does not exist")
      endif()
      list(APPEND named_${kind} "${base}${header}")
    endforeach()
  endforeach()

  if(DEFINED ARG_PUBLIC_HEADERS)
    set(public ${named_PUBLIC})
  else()
    set(public ${headers})
    list(FILTER public EXCLUDE REGEX "/detail/")
    if(named_PRIVATE)
      list(REMOVE_ITEM public ${named_PRIVATE})
    endif()
  endif()

  set(own_view "${TAVRIN_INCLUDE_ROOT}/${name}/own")
  set(public_view "${TAVRIN_INCLUDE_ROOT}/${name}/public")
  _tavrin_lay_view("${own_view}" ${headers})
  _tavrin_lay_view("${public_view}" ${public})
  set_property(GLOBAL APPEND PROPERTY TAVRIN_OWN_VIEWS "${own_view}")

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PRIVATE "${own_view}" INTERFACE "${public_view}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    tavrin_target_defaults(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${public_view}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Tests, benchmarks and the content tools that run the game's own code (tools/icon_tool) look
# inside the libraries they use: they see every library's own headers. Call once every library
# exists.
function(tavrin_sees_internals target)
  get_property(views GLOBAL PROPERTY TAVRIN_OWN_VIEWS)
  target_include_directories(${target} PRIVATE ${views})
endfunction()
