# SPDX-License-Identifier: MIT
#
# Configures the project for the packages (QUORVIN_PACKAGE, as the package
# presets do) in TREE, once with every part (where EVERY_PART says this
# machine has them) and once without each part a package holds: it
# configures with all of them, and without one it stops, naming the part,
# what is missing and the Debian package that brings it.
#   cmake -DSOURCE=<source> -DTREE=<scratch tree> -DGENERATOR=<generator>
#         -DMAKE_PROGRAM=<build tool> -DCXX=<compiler> -DEVERY_PART=<ON|OFF>
#         -DLIVE_PARTS=<ON|OFF>
#         -P PackageNeedsEveryPart.cmake
cmake_minimum_required(VERSION 3.25)  # a case's empty expected line stays in the list
set(absent "${TREE}-absent-tool")

# setting (settings apart by |), the line the configure step must stop with
# ("" for none)
set(cases
  "-DQUORVIN_PACKAGE=ON" ""
  "-DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON"
  "quorvin-trace: not found: CLI11 (Debian: libcli11-dev)"
  "-DQUORVIN_DPKG_BUILDFLAGS=${absent}"
  "the distribution's hardening flags: not found: dpkg-buildflags (QUORVIN_DPKG_BUILDFLAGS) (Debian: dpkg-dev)"
  "-DQUORVIN_DPKG_SHLIBDEPS=${absent}"
  "the Debian package's Depends: not found: dpkg-shlibdeps (QUORVIN_DPKG_SHLIBDEPS) (Debian: dpkg-dev)"
  "-DQUORVIN_FILE=${absent}"
  "the Debian package's Depends: not found: file (QUORVIN_FILE) (Debian: file)")
# The live preset's image, where this machine has all it is made with (the
# package's parts first: without one the package's stop comes before).
if(LIVE_PARTS)
  list(APPEND cases "-DQUORVIN_LIVE_IMAGE=ON|-DQUORVIN_XORRISO=${absent}"
                    "  not found: xorriso (QUORVIN_XORRISO) (Debian: xorriso)")
endif()

if(NOT EVERY_PART)
  list(REMOVE_AT cases 0 1)
endif()

set(failures "")
while(cases)
  list(POP_FRONT cases setting expected)
  string(REPLACE "|" ";" setting "${setting}")
  file(REMOVE_RECURSE "${TREE}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${TREE}" -G "${GENERATOR}"
      "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}"
      -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BUILD_TESTS=OFF -DQUORVIN_PACKAGE=ON
      ${setting}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failures "\n  with every part (${setting}) the configure step failed:\n${errors}")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failures "\n  ${setting}: the configure step went on, with no line\n    ${expected}")
  else()
    string(FIND "${errors}" "${expected}\n" at)
    if(at EQUAL -1)
      string(APPEND failures "\n  ${setting}: the configure step stopped without the line\n    ${expected}\n${errors}")
    endif()
  endif()
endwhile()
file(REMOVE_RECURSE "${TREE}")

if(failures)
  message(FATAL_ERROR "Configured for the packages:${failures}")
endif()
