# SPDX-License-Identifier: MIT
#
# The one description of the second command sequence, which changes what a
# chip protects: every place a user reads about it gives these words, so that
# none says less (or other) than the rest. Each text is compared with its
# whitespace made single spaces, as each format wraps it in lines of its own;
# a manual page as groff renders it, without hyphenation.
#   cmake -DPROGRAM=<quorvin-probe> -DGROFF=<groff> -DSOURCE=<source>
#         -P ProtectionCommandWords.cmake
set(words "The second command sequence sends the chip 0x80 and then 0x40, each after \
the unlock cycles. What that does depends on the chip, and its datasheet says: on many \
chips it changes a block's protection. The simulated chip locks its top block. Compare \
line #2 with line #3 to see what changed; this tool never undoes it.")

function(single_spaced variable text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
function(check where text)
  single_spaced(text "${text}")
  string(FIND "${text}" "${words}" at)
  if(at EQUAL -1)
    set(failures "${failures}\n  ${where}" PARENT_SCOPE)
  endif()
endfunction()

foreach(page README.md packaging/windows/README.txt)
  file(READ "${SOURCE}/${page}" text)
  check("${page}" "${text}")
endforeach()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorvin-probe --help ended with status ${status}")
endif()
check("quorvin-probe --help" "${text}")

foreach(page quorvin-probe.1 quorvin-trace.1)
  # Plain ASCII, no hyphenation, no bold or underline by overstriking.
  execute_process(
    COMMAND "${GROFF}" -man -Tascii -rHY=0 -P-c -P-b -P-u "${SOURCE}/packaging/${page}"
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff ended with status ${status} on ${page}:\n${errors}")
  endif()
  check("${page} (as man renders it)" "${text}")
endforeach()

if(failures)
  single_spaced(words "${words}")
  message(FATAL_ERROR "These do not describe the second command sequence in the words\n"
    "  ${words}\n(whitespace aside):${failures}")
endif()
