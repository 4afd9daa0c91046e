# Runs the table generator on one input and checks what comes of it.
#
#   cmake -DGENERATOR=<program> [-DEMULATOR=<command|argument|...>]
#         -DINPUT=<file> -DEXPECT=<file> -DWORK=<folder> -P RunEmbedGbk.cmake
#
# EXPECT ending in .expected: the generator succeeds, says nothing and writes
# exactly that file. EXPECT ending in .err: the generator fails with exactly
# those messages (the input named by its file name), ends with status 1 and
# leaves no output, not
# even one left from an earlier run. EMULATOR is the cross build's, with "|"
# between its words.
foreach(var GENERATOR INPUT EXPECT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunEmbedGbk.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" emulator "${EMULATOR}")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(output "${WORK}/kGood.cpp")
file(WRITE "${output}" "left from an earlier run\n")
execute_process(
  COMMAND ${emulator} "${GENERATOR}" "${INPUT}" "${output}" kGood
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
# Windows writes text to the console with CR LF.
string(REPLACE "\r\n" "\n" err "${err}")
string(REPLACE "\r\n" "\n" out "${out}")
cmake_path(GET INPUT FILENAME input_name)
string(REPLACE "${INPUT}" "${input_name}" err "${err}")
if(NOT out STREQUAL "")
  message(FATAL_ERROR "The generator wrote to its standard output:\n${out}")
endif()

if(EXPECT MATCHES "\\.expected$")
  if(NOT result EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "The generator failed (${result}):\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${output}" "${EXPECT}" RESULT_VARIABLE differs)
  if(differs)
    file(READ "${output}" got)
    message(FATAL_ERROR "${output} differs from ${EXPECT}:\n${got}")
  endif()
else()
  file(READ "${EXPECT}" expected_err)
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "The generator ended with ${result} instead of 1 on ${INPUT}:\n${err}")
  endif()
  if(EXISTS "${output}")
    message(FATAL_ERROR "The generator failed but left ${output}")
  endif()
  if(NOT err STREQUAL expected_err)
    message(FATAL_ERROR "The generator said:\n${err}\ninstead of:\n${expected_err}")
  endif()
endif()
message(STATUS "${input_name}: as expected")
