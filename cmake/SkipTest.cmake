# SPDX-License-Identifier: MIT
#
# A skipped test's run: says why (ctest marks it skipped by the first word) and
# leaves the reason in FOLDER/NAME for the list at the end of the ctest run.
#   cmake -DNAME=<test> -DREASON=<why> -DFOLDER=<folder> -P SkipTest.cmake
file(WRITE "${FOLDER}/${NAME}" "${REASON}")
message("Skipped: ${REASON}")
