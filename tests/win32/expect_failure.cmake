# Passes only when PROGRAM (stdcall_test built for the wrong calling convention), run
# through EMULATOR, shows that it saw the wrong convention: one of the test's checks of
# the stack pointer, the canary, the results or the recorded arguments failed, or the
# program crashed while it was calling the library (after its line "Calling the library
# ..." and before the test's end). Anything else, a library that did not load, a crash
# before the calls, another failure, a run that never ends, proves nothing and fails.
# ctest's WILL_FAIL turns only an exit status around, and under user-mode emulation
# (qemu-i386) Wine's crash handling may end the twin with a signal, with status 0, or
# never; so the output decides, and the run is bounded.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE output
  ERROR_VARIABLE output TIMEOUT 600)
message("${output}")

set(checks "after|canary|wrong_results|calls\\.size\\(\\)|call\\[[1-3]\\]\\.[a-z_]+")
set(calls_began "Calling the library through the program's typed pointers")
set(test_ended "\\[       OK \\] StdcallTest\\.|\\[  FAILED  \\] StdcallTest\\.")

if(output MATCHES
   "stdcall_test\\.cpp:[0-9]+: Failure\r?\nExpected equality of these values:\r?\n  (${checks})\r?\n")
  message(STATUS "${PROGRAM} failed its check of ${CMAKE_MATCH_1}, as it must (${result})")
  return()
endif()
string(FIND "${output}" "${calls_began}" began)
if(began GREATER_EQUAL 0)
  string(SUBSTRING "${output}" ${began} -1 during_calls)
  # Wine's line for the crash, or an end by a signal; a run cut off by the time limit
  # without that line shows nothing.
  if(NOT during_calls MATCHES "${test_ended}" AND
     (during_calls MATCHES "wine: Unhandled " OR
      (NOT result MATCHES "^[0-9]+$" AND NOT result MATCHES "timeout")))
    message(STATUS "${PROGRAM} crashed while calling the library, as it must (${result})")
    return()
  endif()
endif()
message(FATAL_ERROR
  "${PROGRAM} neither failed a check of the calling convention nor crashed while calling "
  "the library (${result}): it did not show the wrong convention")
