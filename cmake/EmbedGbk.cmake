# Compiles UTF-8 text files into the core as GBK bytes.
#
#   quenlay_embed_gbk(<sources variable> <symbol> <file> [<symbol> <file>]...)
#
# For each pair, a build step runs the generator quenlay_embed_gbk
# (tools/embed_gbk.cpp) on <file> (relative to the calling folder) and makes
# <build folder>/generated/tables/<symbol>.cpp, defining
# quenlay::embedded::<symbol> and <symbol>Size (declare both in
# region/embedded_tables.h). The generated sources are appended to
# <sources variable>; the custom target quenlay_tables makes them all, and the
# global property QUENLAY_EMBEDDED_TABLES lists them as "<symbol>|<file>|<source>".
# Call it once, with every table. It also makes generated/tables/
# kGbkCharacters.cpp, the table of the core's own converter (quenlay_embed_gbk
# --codec), which has no input file and so is not in that property.
#
# The conversion happens while building, so the program never converts at
# start-up, and any line that cannot be converted exactly stops the build,
# naming the file and the line.
#
# The generator is built in the same build. When that build is for another
# system, it runs under CMAKE_CROSSCOMPILING_EMULATOR (Wine for Windows); a
# cross build without an emulator needs QUENLAY_HOST_EMBED_GBK, the path of a
# quenlay_embed_gbk built for the build machine (cmake -S tools).
set(QUENLAY_HOST_EMBED_GBK "" CACHE FILEPATH
    "quenlay_embed_gbk built for the build machine, for a cross build without an emulator")

function(quenlay_embed_gbk sources_variable)
  if(TARGET quenlay_tables)
    message(FATAL_ERROR "quenlay_embed_gbk: call it once, with every table")
  endif()
  list(LENGTH ARGN count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "quenlay_embed_gbk: give pairs of a symbol and a file")
  endif()

  if(QUENLAY_HOST_EMBED_GBK)
    set(generator "${QUENLAY_HOST_EMBED_GBK}")
  elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "Cross-compiling without CMAKE_CROSSCOMPILING_EMULATOR: the table generator "
                        "cannot run. Build tools/ for this machine and set QUENLAY_HOST_EMBED_GBK to "
                        "its quenlay_embed_gbk.")
  else()
    # A target name: CMake runs the built program, under the emulator when
    # cross-compiling.
    set(generator quenlay_embed_gbk)
  endif()

  set(pairs ${ARGN})
  set(sources)
  while(pairs)
    list(POP_FRONT pairs symbol file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE input)
    cmake_path(GET input FILENAME name)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/tables/${symbol}.cpp")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND ${generator} "${input}" "${output}" ${symbol}
      DEPENDS "${input}" ${generator}
      COMMENT "Converting ${name} to GBK (${symbol})"
      VERBATIM)
    list(APPEND sources "${output}")
    set_property(GLOBAL APPEND PROPERTY QUENLAY_EMBEDDED_TABLES "${symbol}|${input}|${output}")
  endwhile()

  # The core's converter table, from the same converter as the tables.
  set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/tables/kGbkCharacters.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${generator} --codec "${output}"
    DEPENDS ${generator}
    COMMENT "Listing the characters GBK holds (kGbkCharacters)"
    VERBATIM)
  list(APPEND sources "${output}")

  add_custom_target(quenlay_tables DEPENDS ${sources})
  set(${sources_variable} ${${sources_variable}} ${sources} PARENT_SCOPE)
endfunction()
