# SPDX-License-Identifier: MIT
#
# Configures the project in TREE as on a machine without its optional parts,
# then runs there the tests that stand for them, which need nothing built,
# and checks that no test there makes a package, which would lack a part.
#   cmake -DSOURCE=<source> -DTREE=<scratch tree> -DGENERATOR=<generator>
#         -DMAKE_PROGRAM=<build tool> -DCXX=<compiler> -P WithoutOptionalParts.cmake
set(absent "${TREE}-absent-tool")
file(REMOVE_RECURSE "${TREE}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${TREE}" -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON
    "-DQUORVIN_SIGROK_CLI=${absent}"
    "-DQUORVIN_QEMU_SYSTEM_X86_64=${absent}" "-DQUORVIN_BUSYBOX=${absent}"
    "-DQUORVIN_CPIO=${absent}"
    "-DQUORVIN_I686_MINGW_CXX=${absent}" "-DQUORVIN_X86_64_MINGW_CXX=${absent}"
    "-DQUORVIN_I686_WINE=${absent}" "-DQUORVIN_X86_64_WINE=${absent}"
    "-DQUORVIN_LINTIAN=${absent}"
    "-DQUORVIN_VALGRIND=${absent}"
    "-DQUORVIN_XORRISO=${absent}" "-DQUORVIN_MFORMAT=${absent}" "-DQUORVIN_MCOPY=${absent}"
    "-DQUORVIN_GRUB_MKIMAGE=${absent}" "-DQUORVIN_GRUB_BIOS_DIR=${absent}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Without the optional parts the configure step failed:\n${output}${errors}")
endif()

set(cli11 "not found: CLI11 (Debian: libcli11-dev)")
set(qemu "not found: qemu-system-x86_64 (QUORVIN_QEMU_SYSTEM_X86_64), busybox (QUORVIN_BUSYBOX), cpio (QUORVIN_CPIO) (Debian: qemu-system-x86 busybox-static cpio)")
set(sigrok "not found: sigrok-cli (QUORVIN_SIGROK_CLI) (Debian: sigrok-cli)")
set(win32 "not found: i686-w64-mingw32-g++-posix (QUORVIN_I686_MINGW_CXX), wine (QUORVIN_I686_WINE) (Debian: g++-mingw-w64-i686 wine wine32:i386)")
set(win64 "not found: x86_64-w64-mingw32-g++-posix (QUORVIN_X86_64_MINGW_CXX), wine (QUORVIN_X86_64_WINE) (Debian: g++-mingw-w64-x86-64 wine wine64)")
set(valgrind "not found: valgrind (QUORVIN_VALGRIND) (Debian: valgrind)")
set(live "not found: xorriso (QUORVIN_XORRISO), mformat (QUORVIN_MFORMAT), mcopy (QUORVIN_MCOPY), grub-mkimage (QUORVIN_GRUB_MKIMAGE), cpio (QUORVIN_CPIO), grub BIOS files (QUORVIN_GRUB_BIOS_DIR) (Debian: xorriso mtools grub-pc-bin cpio), and quorvin-trace: ${cli11}")
# A package holds quorvin-trace: the package tests make none without it.
set(packages "quorvin-trace: ${cli11}")

# One configure line for each part.
set(configure_lines
  "-- Left out: quorvin-trace and the tests that run it: ${cli11}"
  "-- Left out: kernel-parport-tests: ${qemu}"
  "-- Left out: the sigrok decoder's tests: ${sigrok}"
  "-- Left out: the 32-bit Windows build and its tests: ${win32}"
  "-- Left out: the 64-bit Windows build and its tests: ${win64}"
  "-- Left out: valgrind-tests: ${valgrind}"
  "-- Left out: the live image: ${live}"
  "-- Left out: the Debian package and the tarball, and their tests: ${packages}")
string(REPLACE "\n" ";" output_lines "${output}")
list(FILTER output_lines INCLUDE REGEX "^-- Left out: ")
set(failures "")
foreach(line IN LISTS configure_lines)
  set(count 0)
  foreach(got IN LISTS output_lines)
    if(got STREQUAL line)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(NOT count EQUAL 1)
    string(APPEND failures "\n  configure said ${count} times: ${line}")
  endif()
endforeach()

# Each test of a part left out, skipped for its reason.
set(skipped
  "trace-tool-tests: ${cli11}"
  "InstalledLayout.TheTraceToolStandsBesideTheProgram: ${cli11}"
  "sigrok-decoder-tests: ${sigrok}"
  "kernel-parport-tests: ${qemu}"
  "valgrind-tests: ${valgrind}"
  "package.linux: ${packages}"
  "docs.timing-diagrams: ${cli11}"
  "live-usb.image: ${live}"
  "live-usb.boots: ${live}")
foreach(suite unit-tests platform-tests program-tests imports zip readme-examples)
  list(APPEND skipped "windows-i686.${suite}: ${win32}" "windows-x86_64.${suite}: ${win64}")
endforeach()
set(names "")
foreach(entry IN LISTS skipped)
  string(REGEX REPLACE ":.*" "" name "${entry}")
  string(REPLACE "." "\\." name "${name}")
  list(APPEND names "${name}")
endforeach()
list(JOIN names "|" pattern)
execute_process(
  COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${TREE}" -R "^(${pattern})$"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  string(APPEND failures "\n  ctest of the skipped tests ended with ${status}")
endif()
foreach(entry IN LISTS skipped)
  string(REGEX REPLACE ":.*" "" name "${entry}")
  string(REGEX MATCH "[0-9]+ - ${name} \\(Skipped\\)" listed "${report}")
  if(NOT listed)
    string(APPEND failures "\n  ctest did not list as skipped: ${name}")
  endif()
  string(FIND "${report}\n" "\n  ${entry}\n" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  ctest did not give the reason: ${entry}")
  endif()
endforeach()

# No test there makes a package.
execute_process(
  COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${TREE}" -N -R "^package\\.linux-packages$"
  OUTPUT_VARIABLE listed)
if(NOT listed MATCHES "Total Tests: 0")
  string(APPEND failures "\n  a test makes the Debian package and the tarball:\n${listed}")
endif()

# The pages' examples still run there: the checker is told which programs
# the build left out, and why, and leaves out only the examples that need one.
execute_process(
  COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${TREE}" --show-only=json-v1 -R "^docs\\.README$"
  OUTPUT_VARIABLE shown)
foreach(argument "check-examples.py" "--left-out=quorvin-trace=${cli11}"
                 "--left-out=sigrok-cli=${sigrok}")
  string(FIND "${shown}" "${argument}\"" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  docs.README does not run the page checker with ${argument}")
  endif()
endforeach()

# The README's apt line sets up a machine for its two workflow commands and
# its trace part, which runs quorvin-trace: it brings each Debian package the
# configure step names for quorvin-trace.
file(STRINGS "${SOURCE}/README.md" apt_lines REGEX "^sudo apt-get install ")
list(LENGTH apt_lines apt_count)
set(trace_line "")
foreach(got IN LISTS output_lines)
  if(got MATCHES "^-- Left out: quorvin-trace .*\\(Debian: ([^)]*)\\)$")
    set(trace_line "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT apt_count EQUAL 1)
  string(APPEND failures "\n  README.md has ${apt_count} lines of sudo apt-get install, not one")
elseif(trace_line STREQUAL "")
  string(APPEND failures "\n  the configure step named no Debian package for quorvin-trace")
else()
  string(REPLACE " " ";" trace_packages "${trace_line}")
  foreach(package IN LISTS trace_packages)
    string(FIND "${apt_lines} " " ${package} " at)
    if(at EQUAL -1)
      string(APPEND failures "\n  README.md's apt line does not bring ${package}, which quorvin-trace needs: ${apt_lines}")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "Without the optional parts:${failures}\n\nconfigure:\n${output}\nctest:\n${report}")
endif()
