# SPDX-License-Identifier: MIT
#
# The README and the doc/ pages as a reader's copies, in OUTPUT with the
# sources' layout: without the examples' markers, and each page over 4 KiB
# compressed with gzip -9n as Debian policy has /usr/share/doc kept (the
# images stay as they are, for a viewer to show them where a page links).
#   cmake -DSOURCE=<source tree> -DOUTPUT=<folder> -DGZIP=<gzip> -P InstalledPages.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ExampleMarkers.cmake")

# Debian's own tools compress a document from this size on.
set(compress_from 4097)

file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}/doc")
file(GLOB pages RELATIVE "${SOURCE}" "${SOURCE}/README.md" "${SOURCE}/doc/*.md")
file(GLOB images RELATIVE "${SOURCE}" "${SOURCE}/doc/*.svg")
foreach(page ${pages})
  file(READ "${SOURCE}/${page}" text)
  quorvin_without_example_markers("${page}" "${text}" text)
  string(LENGTH "${text}" length)
  if(length LESS compress_from)
    file(WRITE "${OUTPUT}/${page}" "${text}")
    continue()
  endif()
  # -n: the same sources give the same bytes, whatever the time.
  file(WRITE "${OUTPUT}/${page}.plain" "${text}")
  execute_process(COMMAND "${GZIP}" -9 -n -c
    INPUT_FILE "${OUTPUT}/${page}.plain" OUTPUT_FILE "${OUTPUT}/${page}.gz"
    RESULT_VARIABLE status)
  file(REMOVE "${OUTPUT}/${page}.plain")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${page}")
  endif()
endforeach()
foreach(image ${images})
  file(COPY "${SOURCE}/${image}" DESTINATION "${OUTPUT}/doc")
endforeach()
