# SPDX-License-Identifier: MIT
#
# Parts of the build that need a tool or library a machine may lack (CLI11,
# the Windows cross compilers and wine, qemu, sigrok-cli, lintian, ...). Where
# one is missing the part is left out, and the build says so in one configure
# line that names what is missing and the Debian package that brings it. Each
# test that needs the part stays in ctest's list, skipped, and the end of a
# ctest run repeats why each skipped test was skipped.

set(QUORVIN_SKIPPED_TESTS_DIR "${PROJECT_BINARY_DIR}/skipped-tests")

# quorvin_skipped_test(<name> <reason>): a test that reports itself skipped
# for <reason>, and leaves the reason for the list at the end of the run.
function(quorvin_skipped_test name reason)
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" "-DNAME=${name}" "-DREASON=${reason}"
            "-DFOLDER=${QUORVIN_SKIPPED_TESTS_DIR}"
            -P "${PROJECT_SOURCE_DIR}/cmake/SkipTest.cmake")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^Skipped: ")
endfunction()

# quorvin_leave_out(<id> <part> MISSING <what> DEBIAN <packages>... [TESTS <names>...]):
# says once at configure time that <part> is left out because <what> is
# missing, naming the Debian packages that bring it, and adds each test of
# TESTS as skipped for that reason. Tests defined elsewhere that need the
# part are skipped for the same reason with quorvin_skip_for(<id> ...).
# With REASON <why> instead of MISSING and DEBIAN, <why> is the reason as it
# stands, for a part that needs others, whose reasons name their packages.
function(quorvin_leave_out id part)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "MISSING;REASON" "DEBIAN;TESTS")
  if(DEFINED arg_REASON)
    set(reason "${arg_REASON}")
  else()
    list(JOIN arg_DEBIAN " " packages)
    set(reason "not found: ${arg_MISSING} (Debian: ${packages})")
  endif()
  message(STATUS "Left out: ${part}: ${reason}")
  set_property(GLOBAL PROPERTY QUORVIN_LEFT_OUT_${id} "${reason}")
  quorvin_skip_for(${id} ${arg_TESTS})
endfunction()

# quorvin_skip_for(<id> <names>...): the tests <names>, skipped for the reason
# the part <id> was left out.
function(quorvin_skip_for id)
  get_property(reason GLOBAL PROPERTY QUORVIN_LEFT_OUT_${id})
  if(NOT reason)
    message(FATAL_ERROR "No part \"${id}\" was left out")
  endif()
  foreach(test IN LISTS ARGN)
    quorvin_skipped_test(${test} "${reason}")
  endforeach()
endfunction()

# quorvin_find_tools(<missing> <packages> [<name> <setting> <package> <doc>]...):
# finds each program <name> as the cache variable QUORVIN_<setting>, which
# <doc> describes, and for each one not there (or set to a file that does not
# exist, to leave it out on purpose) appends "<name> (QUORVIN_<setting>)" to
# the list <missing> and <package>, the Debian package that brings it, to the
# list <packages>.
function(quorvin_find_tools missing_list packages_list)
  set(missing "${${missing_list}}")
  set(packages "${${packages_list}}")
  set(tools ${ARGN})
  while(tools)
    list(POP_FRONT tools name setting package doc)
    find_program(QUORVIN_${setting} "${name}" DOC "${doc}")
    if(NOT QUORVIN_${setting} OR NOT EXISTS "${QUORVIN_${setting}}")
      list(APPEND missing "${name} (QUORVIN_${setting})")
      list(APPEND packages ${package})
    endif()
  endwhile()
  set(${missing_list} "${missing}" PARENT_SCOPE)
  set(${packages_list} "${packages}" PARENT_SCOPE)
endfunction()

# The reasons of the tests a ctest run skipped, after its summary: ctest itself
# names them "(Skipped)" but not why.
if(QUORVIN_BUILD_TESTS)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/CTestCustom.cmake.in"
                 "${PROJECT_BINARY_DIR}/CTestCustom.cmake" @ONLY)
endif()
