# The tests' packaging step: a fresh folder OUTPUT, and in it the packages
# cpack makes with the GENERATORS (a list) from the build tree's CONFIG.
#   cmake -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DOUTPUT=<folder>
#         -DGENERATORS=<DEB;TGZ> -P MakePackages.cmake
file(REMOVE_RECURSE "${OUTPUT}")
list(JOIN GENERATORS "$<SEMICOLON>" generators)
execute_process(
  COMMAND "${CPACK}" -G "${GENERATORS}" --config "${CONFIG}" -B "${OUTPUT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
