# Turns one UTF-8 region table into a C++ source holding the table as GBK bytes.
#
# Run as a script:  cmake -DICONV=<iconv> -DINPUT=<utf8 file> -DOUTPUT=<file.cpp>
#                         -DSYMBOL=<C++ name> -P EmbedGbk.cmake
#
# The conversion happens here, at build time, so the program never converts at
# start-up. Any line that GBK cannot hold stops the build with iconv's message,
# and no source is written.
foreach(var ICONV INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedGbk.cmake: ${var} is not set")
  endif()
endforeach()

set(gbk_file "${OUTPUT}.gbk")
execute_process(
  COMMAND "${ICONV}" -f UTF-8 -t GBK "${INPUT}"
  OUTPUT_FILE "${gbk_file}"
  ERROR_VARIABLE iconv_error
  RESULT_VARIABLE iconv_result)
if(NOT iconv_result EQUAL 0)
  file(REMOVE "${gbk_file}")
  message(FATAL_ERROR "Cannot convert ${INPUT} to GBK: ${iconv_error}")
endif()

file(READ "${gbk_file}" hex HEX)
file(REMOVE "${gbk_file}")
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
# 24 bytes a line keeps the generated file readable in a diff viewer.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){24})" "\\1\n    " body "${body}")

file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by EmbedGbk.cmake; do not edit.\n"
"#include \"region/embedded_tables.h\"\n\n"
"namespace quenlay::embedded {\n"
"const char ${SYMBOL}[] = {\n    ${body}\n};\n"
"const std::size_t ${SYMBOL}Size = ${byte_count};\n"
"}  // namespace quenlay::embedded\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
