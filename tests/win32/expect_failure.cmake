# Passes when PROGRAM, a GoogleTest program run through EMULATOR, sees a fault: a check
# failed or the program crashed. ctest's WILL_FAIL turns only an exit status around;
# under user-mode emulation (qemu-i386) the wrong-convention twin crashes, and Wine's
# crash handling there may end the process with a signal, with status 0, or never. So
# the output decides (a failed check, or Wine's line for an unhandled exception), and
# the run is bounded.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE output
  ERROR_VARIABLE output TIMEOUT 600)
message("${output}")
if(NOT output MATCHES "\\[  FAILED  \\]|wine: Unhandled ")
  message(FATAL_ERROR
    "${PROGRAM} neither failed a check nor crashed (${result}): it did not see the wrong "
    "calling convention")
endif()
message(STATUS "${PROGRAM} failed, as it must (${result})")
