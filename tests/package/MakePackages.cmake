# SPDX-License-Identifier: MIT
#
# The tests' packaging step: in the folder OUTPUT, which holds every package a
# build makes, the packages cpack makes with the GENERATORS (a list) from the
# build tree's CONFIG, after removing the earlier ones, whose names match
# the globs of REMOVE. cpack's warnings fail the step: a package made with
# one has something other than its rules say.
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DOUTPUT=<folder>
#         -DGENERATORS=<DEB;TGZ> -DREMOVE=<globs> -P MakePackages.cmake
list(TRANSFORM REMOVE PREPEND "${OUTPUT}/")
file(GLOB earlier ${REMOVE})
if(earlier)
  file(REMOVE ${earlier})
endif()
list(JOIN GENERATORS "$<SEMICOLON>" generators)
execute_process(
  COMMAND "${CPACK}" -G "${GENERATORS}" --config "${CONFIG}" -B "${OUTPUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
if(output MATCHES "CPack Warning[^\n]*\n[^\n]*")
  message(FATAL_ERROR "cpack warned: ${CMAKE_MATCH_0}")
endif()
