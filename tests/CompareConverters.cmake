# Compares the table generator built for the build machine with the one built
# for the target (run under its emulator):
#   - both list the same characters with the same bytes (--list-characters);
#   - the build machine's makes the same source of each table as the one the
#     build compiled.
#
#   cmake -DHOST=<program> -DTARGET=<program> -DEMULATOR=<command|argument|...>
#         -DTABLES=<symbol|file|source>,... -DWORK=<folder> -P CompareConverters.cmake
foreach(var HOST TARGET EMULATOR TABLES WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CompareConverters.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(failed FALSE)
function(report_difference first second what)
  find_program(diff_program diff)
  set(shown "")
  if(diff_program)
    execute_process(COMMAND ${diff_program} "${first}" "${second}" OUTPUT_VARIABLE shown)
    string(SUBSTRING "${shown}" 0 4000 shown)
  endif()
  message(SEND_ERROR "${what}: ${first} and ${second} differ\n${shown}")
endfunction()

foreach(side host target)
  if(side STREQUAL "host")
    set(command "${HOST}")
  else()
    set(command ${emulator} "${TARGET}")
  endif()
  execute_process(COMMAND ${command} --list-characters "${WORK}/${side}-characters.txt"
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${side} generator failed to list its characters (${result}):\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/host-characters.txt" "${WORK}/target-characters.txt"
                RESULT_VARIABLE differs)
if(differs)
  report_difference("${WORK}/host-characters.txt" "${WORK}/target-characters.txt" "The converters disagree")
else()
  file(STRINGS "${WORK}/host-characters.txt" characters)
  list(LENGTH characters count)
  message(STATUS "Both converters accept the same ${count} characters with the same bytes")
endif()

string(REPLACE "," ";" tables "${TABLES}")
foreach(table IN LISTS tables)
  string(REPLACE "|" ";" table "${table}")
  list(GET table 0 symbol)
  list(GET table 1 input)
  list(GET table 2 built)
  set(made "${WORK}/${symbol}.cpp")
  execute_process(COMMAND "${HOST}" "${input}" "${made}" ${symbol} RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "The build machine's generator failed on ${input}:\n${err}")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${made}" "${built}" RESULT_VARIABLE differs)
  if(differs)
    report_difference("${made}" "${built}" "${symbol}")
  else()
    message(STATUS "${symbol}: the same source from both generators")
  endif()
endforeach()
