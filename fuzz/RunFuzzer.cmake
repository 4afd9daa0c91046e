# Runs one libFuzzer target for SECONDS on a fresh copy of its seed corpus.
#
#   cmake -DFUZZER=<program> -DCORPUS=<seed folder> -DWORK=<scratch folder>
#         -DSECONDS=<n> [-DMAX_LEN=<bytes>] [-DTIMEOUT=<seconds>] [-DDICT=<file>] -P RunFuzzer.cmake
#
# New inputs go to WORK/corpus and a failing input to WORK/artifacts; the seed
# folder is only read. With MAX_LEN the target may take inputs that long, and
# the scratch corpus also gets a seed of that many bytes 0xA1 (GBK lead bytes
# that pair up with each other, ending in the byte 01), the kind of text on
# which a search that walks the character boundaries again for every hit
# turns quadratic. Any input taking more than TIMEOUT seconds (10 unless
# given) fails the run. DICT is a libFuzzer dictionary of the target's words.
# Fails when the target reports a failure.
foreach(var FUZZER CORPUS WORK SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzzer.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/artifacts")
file(COPY "${CORPUS}/" DESTINATION "${WORK}/corpus")
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 10)
endif()
set(options)
if(DEFINED MAX_LEN)
  list(APPEND options -max_len=${MAX_LEN})
  string(ASCII 161 lead)
  string(ASCII 1 one)
  math(EXPR count "${MAX_LEN} - 1")
  string(REPEAT "${lead}" ${count} seed)
  file(WRITE "${WORK}/corpus/long_lead_bytes" "${seed}${one}")
endif()
if(DEFINED DICT)
  list(APPEND options -dict=${DICT})
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=${TIMEOUT} -print_final_stats=1 ${options}
          -artifact_prefix=${WORK}/artifacts/ "${WORK}/corpus"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the failing input is in ${WORK}/artifacts")
endif()
