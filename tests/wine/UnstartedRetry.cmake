# SPDX-License-Identifier: MIT
#
# The one retry of cmake/run-under-wine.sh: a program that never started (no
# start mark) is said and started once more, once; a program that started is
# never started again, whatever its status.
#   cmake -DEMULATOR=<emulator command list> -DMARKED=<marked-exit.exe> -P UnstartedRetry.cmake
set(ENV{QUORVIN_WINE_RETRY_UNSTARTED} 1)
set(retry_line "starting it once more")

# run(<program and arguments>...): sets status and errors.
function(run)
  execute_process(COMMAND ${EMULATOR} ${ARGN}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE stderr)
  set(status "${result}" PARENT_SCOPE)
  set(errors "${stderr}" PARENT_SCOPE)
endfunction()

# Started and failed: its status stands, no second start.
run("${MARKED}" 3)
if(NOT status EQUAL 3 OR errors MATCHES "${retry_line}")
  message(FATAL_ERROR "a started program that failed: status ${status}, standard error: ${errors}")
endif()

# Started and passed.
run("${MARKED}" 0)
if(NOT status EQUAL 0 OR errors MATCHES "${retry_line}")
  message(FATAL_ERROR "a started program that passed: status ${status}, standard error: ${errors}")
endif()

# Never started (wine finds no such program, and says so at each start):
# said once, started once more, and its failure stands.
run("Z:/nonexistent/never-started.exe")
string(REGEX MATCHALL "${retry_line}" said "${errors}")
string(REGEX MATCHALL "wine: failed to open" starts "${errors}")
list(LENGTH said said)
list(LENGTH starts starts)
if(status EQUAL 0 OR NOT said EQUAL 1 OR NOT starts EQUAL 2
   OR NOT errors MATCHES "never-started.exe never started")
  message(FATAL_ERROR "a program that never started: status ${status}, said ${said} times, "
                      "started ${starts} times, standard error: ${errors}")
endif()
