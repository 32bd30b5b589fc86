# SPDX-License-Identifier: MIT
#
# What the wording scripts share: each sets `words`, the one way a thing is
# said, and names the places that must say it. Each text is compared with its
# whitespace made single spaces, as each format wraps it in lines of its own;
# a manual page as groff renders it (plain ASCII, no hyphenation, no bold or
# underline by overstriking). PROGRAM, GROFF and SOURCE come from the test.

function(single_spaced variable text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
# Notes `where` as a failure unless `text` holds the words.
macro(check_words where text)
  single_spaced(checked_text "${text}")
  single_spaced(checked_words "${words}")
  string(FIND "${checked_text}" "${checked_words}" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  ${where}")
  endif()
endmacro()

macro(check_words_in_pages)
  foreach(page ${ARGN})
    file(READ "${SOURCE}/${page}" page_text)
    check_words("${page}" "${page_text}")
  endforeach()
endmacro()

macro(check_words_in_help)
  execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "quorvin-probe --help ended with status ${status}")
  endif()
  check_words("quorvin-probe --help" "${help}")
endmacro()

macro(check_words_in_manual_pages)
  foreach(page ${ARGN})
    execute_process(
      COMMAND "${GROFF}" -man -Tascii -rHY=0 -P-c -P-b -P-u "${SOURCE}/packaging/${page}"
      OUTPUT_VARIABLE rendered ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "groff ended with status ${status} on ${page}:\n${errors}")
    endif()
    check_words("${page} (as man renders it)" "${rendered}")
  endforeach()
endmacro()

# Fails the test, naming each place that does not say `what` in the words.
macro(fail_where_the_words_are_missing what)
  if(failures)
    single_spaced(shown_words "${words}")
    message(FATAL_ERROR "These do not ${what} in the words\n  ${shown_words}\n"
      "(whitespace aside):${failures}")
  endif()
endmacro()
