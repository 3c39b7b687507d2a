# Runs PROGRAM (with MODE as its argument when given) and fails unless it exits with status 0 and its last line
# is its ratio: a benchmark that hangs, raises or stops early is caught, however fast or slow it is.
if(MODE)
  set(args ${MODE})
endif()
execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${MODE} ended with status ${status}:\n${err}")
endif()
if(NOT out MATCHES "(^|\n)ratio=[0-9]+\\.[0-9][0-9]\n?$")
  message(FATAL_ERROR "${PROGRAM} ${MODE} did not end with a ratio line:\n${err}")
endif()
