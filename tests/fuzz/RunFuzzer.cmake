# SPDX-License-Identifier: MIT
#
# Runs the trace fuzzer for SECONDS over seeds made here: the trace of a
# complete run of PROGRAM on the simulated programmer SIM_LIBRARY, and a few
# malformed traces. Any crash or sanitizer report fails the test, and the
# input that caused it is left in WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/seeds" "${WORK_DIR}/corpus")

# The program runs staged as installed, with the simulated programmer in the
# hardware library's place, so that it finds the simulator by its RUNPATH
# alone. The pause returns at the end of its input.
file(COPY "${PROGRAM}" DESTINATION "${WORK_DIR}/staged/${PROGRAM_DIR}")
file(COPY "${SIM_LIBRARY}" DESTINATION "${WORK_DIR}/staged/${LIBRARY_DIR}")
get_filename_component(program_name "${PROGRAM}" NAME)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "QUORVIN_TRACE=${WORK_DIR}/seeds/complete-run"
                        "${WORK_DIR}/staged/${PROGRAM_DIR}/${program_name}"
                INPUT_FILE /dev/null OUTPUT_QUIET RESULT_VARIABLE run_status)
if(NOT run_status EQUAL 0)
  message(FATAL_ERROR "the program's run for the seed trace failed: ${run_status}")
endif()
file(WRITE "${WORK_DIR}/seeds/truncated" "100 out 0378 00\n200 out 037A 0")
file(WRITE "${WORK_DIR}/seeds/backwards" "100 out 0378 00\n50 in 0379 87\n")
file(WRITE "${WORK_DIR}/seeds/unknown-port" "100 out 03BC 00\n")
# Timestamps at the ends of the range a trace takes: the span that is
# refused, and one within it whose 15 ms wait and strobe sit next to the
# largest count.
file(WRITE "${WORK_DIR}/seeds/whole-range" "0 out 037A 04\n9223372036854775807 in 0379 C7\n")
file(WRITE "${WORK_DIR}/seeds/near-the-end" "9223372036854700000 out 037A 04\n9223372036854715001 in 0379 C7\n9223372036854715002 out 037A 06\n9223372036854715003 out 037A 0E\n9223372036854716004 out 037A 06\n9223372036854775807 out 037A 04\n")
file(WRITE "${WORK_DIR}/seeds/read-back" "1 out 037A 04\n2 out 0378 02\n3 out 0378 06\n4 in 0379 87\n5 out 0378 04\n")

execute_process(COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=100000 -timeout=20
                        "${WORK_DIR}/corpus" "${WORK_DIR}/seeds"
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE fuzz_status)
if(NOT fuzz_status EQUAL 0)
  message(FATAL_ERROR "the trace fuzzer found a fault (status ${fuzz_status}); the input is in ${WORK_DIR}")
endif()
