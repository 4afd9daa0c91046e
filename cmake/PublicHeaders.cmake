# Each library shows its users its own headers and nothing else. The
# repository root is on no include path: a library's headers are reached
# through a folder in the build tree that holds, for each of them, a one-line
# header of the same path that includes it (region/code_lookup.h ...). So a
# checker source that includes "ui/texts.h" does not compile, and errors
# still point into the real header.
#
#   quenlay_public_headers(<target> <folder>... [GENERATED <file>...])
#
# <folder>s are folders of this repository whose *.h the target offers;
# GENERATED files (generated headers) are offered as <folder>/<name> of the
# first folder. A new header makes CMake configure again (CONFIGURE_DEPENDS).
include_guard(GLOBAL)
function(quenlay_public_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "GENERATED")
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH source_root)
  set(include_folder ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
    file(GLOB headers CONFIGURE_DEPENDS ${source_root}/${folder}/*.h)
    foreach(header IN LISTS headers)
      cmake_path(GET header FILENAME name)
      file(CONFIGURE OUTPUT ${include_folder}/${folder}/${name} CONTENT "#include \"${header}\"\n")
    endforeach()
  endforeach()
  list(GET arg_UNPARSED_ARGUMENTS 0 first_folder)
  foreach(header IN LISTS arg_GENERATED)
    cmake_path(GET header FILENAME name)
    file(CONFIGURE OUTPUT ${include_folder}/${first_folder}/${name} CONTENT "#include \"${header}\"\n")
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${include_folder})
  else()
    target_include_directories(${target} PUBLIC ${include_folder})
  endif()
endfunction()
