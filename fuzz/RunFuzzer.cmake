# Runs one libFuzzer target for SECONDS on a fresh copy of its seed corpus.
#
#   cmake -DFUZZER=<program> -DCORPUS=<seed folder> -DWORK=<scratch folder>
#         -DSECONDS=<n> -P RunFuzzer.cmake
#
# New inputs go to WORK/corpus and a failing input to WORK/artifacts; the seed
# folder is only read. Fails when the target reports a failure.
foreach(var FUZZER CORPUS WORK SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzzer.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/artifacts")
file(COPY "${CORPUS}/" DESTINATION "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ "${WORK}/corpus"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the failing input is in ${WORK}/artifacts")
endif()
