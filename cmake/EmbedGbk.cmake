# Compiles UTF-8 text files into the core as GBK bytes.
#
#   quenlay_embed_gbk(<sources variable> <symbol> <file> [<symbol> <file>]...
#                     [COUNTRIES <symbol>])
#
# For each pair, a build step runs the generator quenlay_embed_gbk
# (tools/embed_gbk.cpp) on <file> (relative to the calling folder) and makes
# <build folder>/generated/tables/<symbol>.cpp, defining
# quenlay::embedded::<symbol> and <symbol>Size. Their declarations are written
# once, from the same list, into <build folder>/generated/tables/
# embedded_files.h (included as region/embedded_files.h), with an inline
# function <symbol without the k>Text() giving each as a string_view and the
# array kFiles of every table with the name of its file. The generated
# sources are appended to <sources variable>; the custom target
# quenlay_tables makes them all, and the global property
# QUENLAY_EMBEDDED_TABLES lists them as "<symbol>|<file>|<source>".
# Call it once, with every table. It also makes generated/tables/
# kGbkCharacters.cpp, the table of the core's own converter (quenlay_embed_gbk
# --codec), which has no input file and so is not in that property.
#
# COUNTRIES <symbol> also makes generated/tables/<symbol>.cpp, the list of
# countries by their numeric codes with their Chinese names, from Debian's
# iso-codes (quenlay_embed_gbk --countries): its list of ISO 3166-1
# (QUENLAY_ISO_3166_JSON) and its zh_CN catalog of their names
# (QUENLAY_ISO_3166_ZH_CN), both found on the build machine. It is declared
# in embedded_files.h like a table, with its text function, but is no file
# of kFiles; the global property QUENLAY_EMBEDDED_COUNTRIES holds it as
# "<symbol>|<json>|<catalog>|<source>".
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

# iso-codes is read on the build machine, also for a cross build: outside the
# target's find root.
find_file(QUENLAY_ISO_3166_JSON iso_3166-1.json
  PATHS /usr/share/iso-codes/json PATH_SUFFIXES share/iso-codes/json NO_CMAKE_FIND_ROOT_PATH
  DOC "iso-codes' list of ISO 3166-1 (Debian: iso-codes, /usr/share/iso-codes/json/iso_3166-1.json)")
find_file(QUENLAY_ISO_3166_ZH_CN iso_3166-1.mo
  PATHS /usr/share/locale/zh_CN/LC_MESSAGES PATH_SUFFIXES share/locale/zh_CN/LC_MESSAGES NO_CMAKE_FIND_ROOT_PATH
  DOC "iso-codes' Chinese names of ISO 3166-1 (Debian: iso-codes, /usr/share/locale/zh_CN/LC_MESSAGES/iso_3166-1.mo)")

function(quenlay_embed_gbk sources_variable)
  if(TARGET quenlay_tables)
    message(FATAL_ERROR "quenlay_embed_gbk: call it once, with every table")
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COUNTRIES" "")
  set(tables ${arg_UNPARSED_ARGUMENTS})
  list(LENGTH tables count)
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

  set(pairs ${tables})
  set(sources)
  set(declarations)
  set(files)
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
    string(REGEX REPLACE "^k" "" function "${symbol}")
    string(APPEND declarations
      "extern const char ${symbol}[];\n"
      "extern const std::size_t ${symbol}Size;\n"
      "inline std::string_view ${function}Text() { return {${symbol}, ${symbol}Size}; }\n\n")
    string(APPEND files "    {\"${name}\", ${function}Text},\n")
  endwhile()
  if(arg_COUNTRIES)
    set(symbol ${arg_COUNTRIES})
    if(NOT QUENLAY_ISO_3166_JSON OR NOT QUENLAY_ISO_3166_ZH_CN)
      message(FATAL_ERROR "The country names of foreigners' cards come from iso-codes, which is missing: "
                          "install it (Debian: iso-codes), or set QUENLAY_ISO_3166_JSON and "
                          "QUENLAY_ISO_3166_ZH_CN to its iso_3166-1.json and zh_CN iso_3166-1.mo")
    endif()
    set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/tables/${symbol}.cpp")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND ${generator} --countries "${QUENLAY_ISO_3166_JSON}" "${QUENLAY_ISO_3166_ZH_CN}" "${output}" ${symbol}
      DEPENDS "${QUENLAY_ISO_3166_JSON}" "${QUENLAY_ISO_3166_ZH_CN}" ${generator}
      COMMENT "Listing the countries of iso-codes with their Chinese names (${symbol})"
      VERBATIM)
    list(APPEND sources "${output}")
    set_property(GLOBAL APPEND PROPERTY QUENLAY_EMBEDDED_COUNTRIES
                 "${symbol}|${QUENLAY_ISO_3166_JSON}|${QUENLAY_ISO_3166_ZH_CN}|${output}")
    string(REGEX REPLACE "^k" "" function "${symbol}")
    string(APPEND declarations
      "// Not a file: made from iso-codes (see cmake/EmbedGbk.cmake).\n"
      "extern const char ${symbol}[];\n"
      "extern const std::size_t ${symbol}Size;\n"
      "inline std::string_view ${function}Text() { return {${symbol}, ${symbol}Size}; }\n\n")
  endif()

  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/generated/tables/embedded_files.h" CONTENT
"// The text files compiled into the core as GBK, from the list given to
// quenlay_embed_gbk in CMakeLists.txt. Generated by CMake; do not edit.
#pragma once

#include <cstddef>
#include <string_view>

namespace quenlay::embedded {

${declarations}struct EmbeddedFile {
  std::string_view name;  // of the UTF-8 file it was made from
  std::string_view (*text)();
};
inline constexpr EmbeddedFile kFiles[] = {
${files}};

}  // namespace quenlay::embedded
")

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
