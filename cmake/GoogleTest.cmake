# SPDX-License-Identifier: MIT
#
# GoogleTest and GoogleMock as GTest::gtest, GTest::gmock, GTest::gtest_main
# and GTest::gmock_main: the host's installed libraries, or, in a cross build,
# built for the target from the sources that come with them.
if(CMAKE_CROSSCOMPILING)
  include("${CMAKE_CURRENT_LIST_DIR}/WindowsTools.cmake")
  if(NOT EXISTS "${QUORVIN_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in ${QUORVIN_GOOGLETEST_SOURCE_DIR} "
                        "(Debian: apt-get install googletest)")
  endif()
  set(INSTALL_GTEST OFF)
  add_subdirectory("${QUORVIN_GOOGLETEST_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
