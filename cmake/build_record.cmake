# Writes the build record ("Settings/build" in the asset folder) at every build: the project's
# version, and the commit it is built from with its count as the build number (id and number
# alike: a local or CI build has no other serial). Run as a script:
#
#   cmake -DSOURCE_DIR=<repo> -DVERSION=<x.y.z> -DOUTPUT=<file> -P build_record.cmake
#
# The file is rewritten only when a value changed, so an unchanged checkout rebuilds nothing.
# Without git (a source archive) the record still names the version, with number 0.

function(_git out)
  execute_process(COMMAND git -C "${SOURCE_DIR}" ${ARGN}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

_git(commit rev-parse --short=12 HEAD)
_git(number rev-list --count HEAD)
_git(branch rev-parse --abbrev-ref HEAD)
if(commit STREQUAL "")
  set(commit "unknown")
endif()
if(NOT number MATCHES "^[0-9]+$")
  set(number 0)
endif()
if(branch STREQUAL "")
  set(branch "unknown")
endif()

set(text "# Written at build time by cmake/build_record.cmake.\n")
string(APPEND text "id: ${number}\nnumber: ${number}\nversion: \"${VERSION}\"\n")
string(APPEND text "commit: \"${commit}\"\nbranch: \"${branch}\"\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
