# Where the installed files go, relative to the prefix:
#
#   bin/quorvin-probe            RUNPATH $ORIGIN/../lib/quorvin
#   bin/quorvin-trace            reads the port traces (trace/CMakeLists.txt)
#   lib/quorvin/libio.so         the parallel port through ppdev
#   lib/quorvin/sim/libio.so     the simulated programmer
#   share/quorvin/sigrok-decoders/quorvin/
#                                the sigrok protocol decoder, for SIGROKDECODE_DIR
#
# The program finds the hardware library by default; LD_LIBRARY_PATH on the
# sim folder puts the simulated programmer in its place.
include(GNUInstallDirs)

set(QUORVIN_INSTALL_LIBRARY_DIR "${CMAKE_INSTALL_LIBDIR}/quorvin")
set(QUORVIN_INSTALL_SIM_DIR "${QUORVIN_INSTALL_LIBRARY_DIR}/sim")
set(QUORVIN_INSTALL_DECODER_DIR "${CMAKE_INSTALL_DATADIR}/quorvin/sigrok-decoders")
file(RELATIVE_PATH QUORVIN_PROGRAM_TO_LIBRARIES
  "/${CMAKE_INSTALL_BINDIR}" "/${QUORVIN_INSTALL_LIBRARY_DIR}")
