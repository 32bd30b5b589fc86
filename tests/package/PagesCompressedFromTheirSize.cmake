# SPDX-License-Identifier: MIT
#
# The readers' copies are compressed by size as Debian keeps documents: a page
# of 4096 bytes once its example markers are gone stays as it is, one of 4097
# bytes is installed as its name with .gz. The real pages have all grown past
# that size, so the edge is held on two pages made here.
#   cmake -DINSTALLED_PAGES=<InstalledPages.cmake> -DGZIP=<gzip> -DWORK=<folder> -P ...
file(REMOVE_RECURSE "${WORK}")
set(source "${WORK}/source")
set(output "${WORK}/output")
file(MAKE_DIRECTORY "${source}/doc")

# A page of `size` bytes of prose after a marker that the copy leaves out.
function(write_page path size)
  string(REPEAT "x" ${size} prose)
  file(WRITE "${path}" "<!-- example\nprefix: true\n-->\n${prose}")
  file(SIZE "${path}" written)
  math(EXPR kept "${written} - ${size}")
  if(NOT kept EQUAL 30)
    message(FATAL_ERROR "the marker is ${kept} bytes, not the 30 this test counts")
  endif()
endfunction()
write_page("${source}/README.md" 4096)
write_page("${source}/doc/long.md" 4097)

execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${source}" "-DOUTPUT=${output}"
                        "-DGZIP=${GZIP}" -P "${INSTALLED_PAGES}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "making the readers' copies ended with status ${status}")
endif()

set(faults "")
if(NOT EXISTS "${output}/README.md" OR EXISTS "${output}/README.md.gz")
  list(APPEND faults "the page of 4096 bytes is not installed as it is")
else()
  file(SIZE "${output}/README.md" size)
  if(NOT size EQUAL 4096)
    list(APPEND faults "the page of 4096 bytes became ${size} bytes")
  endif()
endif()
if(NOT EXISTS "${output}/doc/long.md.gz" OR EXISTS "${output}/doc/long.md")
  list(APPEND faults "the page of 4097 bytes is not installed compressed, as long.md.gz alone")
else()
  execute_process(COMMAND "${GZIP}" -dc "${output}/doc/long.md.gz"
                  OUTPUT_VARIABLE unpacked RESULT_VARIABLE status)
  string(LENGTH "${unpacked}" size)
  if(NOT status EQUAL 0 OR NOT size EQUAL 4097)
    list(APPEND faults "long.md.gz does not unpack to the page's 4097 bytes (status ${status}, ${size} bytes)")
  endif()
endif()
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "  ${faults}")
endif()
