# Runs quenlay-check once and compares what it did with what is expected:
# standard output byte for byte, standard error byte for byte (when an
# expected file is given) and the exit status.
#
#   cmake -DPROGRAM=<quenlay-check> [-DEMULATOR=<a|b>] -DWORKING_DIRECTORY=<dir>
#         [-DARGS=<a|b|c>] [-DSTDIN=<file>] -DEXPECTED_STDOUT=<file>
#         [-DEXPECTED_STDERR=<file>] [-DSTDOUT_CONTAINS=<a|b>] -DEXPECTED_EXIT=<n>
#         -DACTUAL=<path prefix for the output kept> -P RunChecker.cmake
#
# Lists are separated by "|", so that CTest passes them as one argument.
# EMULATOR is CMAKE_CROSSCOMPILING_EMULATOR when the program is built for
# another system (Windows under Wine): the program is started through it.
# What the program wrote stays in <ACTUAL>.out and <ACTUAL>.err.
foreach(var PROGRAM WORKING_DIRECTORY EXPECTED_EXIT ACTUAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunChecker.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" contains "${STDOUT_CONTAINS}")
if(NOT STDIN)
  # Never the terminal CTest may have: an empty input.
  set(STDIN "${ACTUAL}.in")
  file(WRITE "${STDIN}" "")
endif()

execute_process(
  COMMAND ${emulator} "${PROGRAM}" ${args}
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  INPUT_FILE "${STDIN}"
  OUTPUT_FILE "${ACTUAL}.out"
  ERROR_FILE "${ACTUAL}.err"
  RESULT_VARIABLE status)

set(failures "")
if(NOT status STREQUAL EXPECTED_EXIT)
  string(APPEND failures "exit status ${status}, expected ${EXPECTED_EXIT}\n")
endif()

function(compare what actual expected)
  file(READ "${actual}" actual_hex HEX)
  file(READ "${expected}" expected_hex HEX)
  if(NOT actual_hex STREQUAL expected_hex)
    file(READ "${actual}" actual_text)
    set(failures "${failures}${what} differs from ${expected}; it was (kept in ${actual}):\n${actual_text}\n" PARENT_SCOPE)
  endif()
endfunction()

if(EXPECTED_STDOUT)
  compare("standard output" "${ACTUAL}.out" "${EXPECTED_STDOUT}")
endif()
if(EXPECTED_STDERR)
  compare("standard error" "${ACTUAL}.err" "${EXPECTED_STDERR}")
endif()
if(contains)
  file(READ "${ACTUAL}.out" actual_text)
  foreach(text IN LISTS contains)
    string(FIND "${actual_text}" "${text}" at)
    if(at EQUAL -1)
      string(APPEND failures "standard output does not contain \"${text}\"\n")
    endif()
  endforeach()
endif()

if(failures)
  file(READ "${ACTUAL}.err" error_text)
  message(FATAL_ERROR "quenlay-check ${args}:\n${failures}standard error was:\n${error_text}")
endif()
