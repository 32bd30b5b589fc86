# SPDX-License-Identifier: MIT
#
# After a ctest run: each test it skipped for a missing part, and why.
#   cmake -DFOLDER=<folder> -P ListSkippedTests.cmake
file(GLOB names RELATIVE "${FOLDER}" "${FOLDER}/*")
if(NOT names)
  return()
endif()
list(SORT names)
set(lines "Skipped, since a part of the build is missing:")
foreach(name IN LISTS names)
  file(READ "${FOLDER}/${name}" reason)
  string(APPEND lines "\n  ${name}: ${reason}")
endforeach()
message("${lines}")
