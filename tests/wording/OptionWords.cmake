# SPDX-License-Identifier: MIT
#
# What the program does with an option it does not take, as its help and its
# manual page say it: the same words, so that neither reads as if such an
# option were ignored. Compared with whitespace made single spaces; the
# manual page as groff renders it, without hyphenation.
#   cmake -DPROGRAM=<quorvin-probe> -DGROFF=<groff> -DSOURCE=<source>
#         -P OptionWords.cmake
set(words "The program takes no other option: any other argument that starts with - \
(- and -- on their own among them) stops it before it loads the library, wherever it \
stands (before --help or after it), with one line on standard error and exit status 2. \
Any other argument is ignored.")

set(failures "")
function(check where text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(FIND "${text}" "${words}" at)
  if(at EQUAL -1)
    set(failures "${failures}\n  ${where}" PARENT_SCOPE)
  endif()
endfunction()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvin-probe --help ended with status ${status}")
endif()
check("quorvin-probe --help" "${text}")

execute_process(
  COMMAND "${GROFF}" -man -Tascii -rHY=0 -P-c -P-b -P-u "${SOURCE}/packaging/quorvin-probe.1"
  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff ended with status ${status} on quorvin-probe.1:\n${errors}")
endif()
check("quorvin-probe.1 (as man renders it)" "${text}")

if(failures)
  message(FATAL_ERROR "These do not say what an option the program does not take does in the "
    "words\n  ${words}\n(whitespace aside):${failures}")
endif()
