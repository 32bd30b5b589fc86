# SPDX-License-Identifier: MIT
#
# What `cmake --install` puts where; the layout is in InstallLayout.cmake.
# Windows finds io.dll only beside the program, so this is for ELF systems.
if(WIN32)
  return()
endif()

# One RUNPATH in the build tree and in the installation, which share their
# layout: nothing is rewritten at install, so CMake reserves no room in the
# build tree's path, and no empty entry (which the loader would take as the
# current directory) is ever written.
set_target_properties(quorvin-probe PROPERTIES
  INSTALL_RPATH "$ORIGIN/${QUORVIN_PROGRAM_TO_LIBRARIES}"
  BUILD_WITH_INSTALL_RPATH ON)
if(NOT QUORVIN_SANITIZE)
  # A RUNPATH, not an old-style RPATH, whatever the linker's default: the
  # loader searches LD_LIBRARY_PATH before a RUNPATH but after an RPATH, and
  # the simulator is chosen through LD_LIBRARY_PATH. (Sanitizer builds need the
  # RPATH; see Sanitizers.cmake.)
  target_link_options(quorvin-probe PRIVATE "LINKER:--enable-new-dtags")
endif()

install(TARGETS quorvin-probe RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(TARGET io-ppdev)
  install(TARGETS io-ppdev LIBRARY DESTINATION "${QUORVIN_INSTALL_LIBRARY_DIR}")
endif()
install(TARGETS io LIBRARY DESTINATION "${QUORVIN_INSTALL_SIM_DIR}")
# The user's README and the pages it links to: Packaging.cmake, with the
# other documents it installs compressed.
# libsigrokdecode takes each decoder from a folder of its own under
# libsigrokdecode/decoders of every XDG data folder, the prefix's share/ among
# them on a usual system.
install(DIRECTORY sigrok/quorvin DESTINATION "${QUORVIN_INSTALL_DECODER_DIR}"
        FILES_MATCHING PATTERN "*.py")
