# SPDX-License-Identifier: MIT
#
# Where the installed files go, relative to the prefix:
#
#   bin/quorvin-probe            RUNPATH $ORIGIN/../lib/quorvin
#   bin/quorvin-trace            reads the port traces (trace/CMakeLists.txt)
#   lib/quorvin/libio.so         the parallel port through ppdev
#   lib/quorvin/sim/libio.so     the simulated programmer
#   share/doc/quorvin-probe/     the README, named after the package
#   share/libsigrokdecode/decoders/quorvin/
#                                the sigrok protocol decoder, where libsigrokdecode
#                                looks in each XDG data folder (/usr/share,
#                                /usr/local/share, ~/.local/share): found with no setting
#
# The program finds the hardware library by default; LD_LIBRARY_PATH on the
# sim folder puts the simulated programmer in its place.
#
# The build tree is laid out the same way, so that the program has one
# RUNPATH in both. On Windows, which finds io.dll beside its program, the
# program and the simulated io.dll share bin/.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR "share/doc/quorvin-probe")
endif()
include(GNUInstallDirs)

set(QUORVIN_INSTALL_LIBRARY_DIR "${CMAKE_INSTALL_LIBDIR}/quorvin")
set(QUORVIN_INSTALL_SIM_DIR "${QUORVIN_INSTALL_LIBRARY_DIR}/sim")
set(QUORVIN_INSTALL_DECODER_DIR "${CMAKE_INSTALL_DATADIR}/libsigrokdecode/decoders")
file(RELATIVE_PATH QUORVIN_PROGRAM_TO_LIBRARIES
  "/${CMAKE_INSTALL_BINDIR}" "/${QUORVIN_INSTALL_LIBRARY_DIR}")
file(RELATIVE_PATH QUORVIN_PROGRAM_TO_SIM_LIBRARY
  "/${CMAKE_INSTALL_BINDIR}" "/${QUORVIN_INSTALL_SIM_DIR}")

# Where the build tree puts the program, the hardware library and the
# simulated one.
set(QUORVIN_RUNTIME_DIR "${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR}")
if(WIN32)
  # The program finds the simulator beside it in bin/; the hardware io.dll,
  # which goes beside it in the zip, waits in a folder of its own.
  set(QUORVIN_LIBRARY_OUTPUT_DIR "${PROJECT_BINARY_DIR}/hardware")
  set(QUORVIN_SIM_OUTPUT_DIR "${QUORVIN_RUNTIME_DIR}")
else()
  set(QUORVIN_LIBRARY_OUTPUT_DIR "${PROJECT_BINARY_DIR}/${QUORVIN_INSTALL_LIBRARY_DIR}")
  set(QUORVIN_SIM_OUTPUT_DIR "${PROJECT_BINARY_DIR}/${QUORVIN_INSTALL_SIM_DIR}")
endif()
