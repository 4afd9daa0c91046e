# quenlay_warnings: the compiler warnings every Quenlay target is built with,
# carried by linking it (PRIVATE), so that no target is forgotten.
if(NOT TARGET quenlay_warnings)
  add_library(quenlay_warnings INTERFACE)
  target_compile_options(quenlay_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic>
    $<$<CXX_COMPILER_ID:MSVC>:/W4>
    # GCC 12 warns of an overlap in std::string's operator+ with a literal on
    # the left that cannot happen (GCC bug 105329, mended in GCC 13).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
endif()
