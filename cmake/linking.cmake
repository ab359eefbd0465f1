# Link flags for every program.

# Relative relocations packed (DT_RELR): the game's table of them, 2 MB read whole by the dynamic
# linker at every start (one entry per pointer in a vtable, type info or table), takes a few KB.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" TAVRIN_LINKER_PACKS_RELOCATIONS)
if(TAVRIN_LINKER_PACKS_RELOCATIONS)
  add_link_options(LINKER:-z,pack-relative-relocs)
endif()

# Each function and object in a section of its own, and the linker drops those nothing reaches:
# less code mapped, and the code that runs packed closer, so start-up touches fewer pages of it.
if(NOT TAVRIN_SANITIZE AND NOT TAVRIN_FUZZ)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(LINKER:--gc-sections)
endif()
