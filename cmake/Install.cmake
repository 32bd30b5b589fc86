# What `cmake --install` puts where; the layout is in InstallLayout.cmake.
# Windows finds io.dll only beside the program, so this is for ELF systems.
if(WIN32)
  return()
endif()

set(install_runpath "$ORIGIN/${QUORVIN_PROGRAM_TO_LIBRARIES}")

# The install rewrites the program's path in place, so the build tree's path
# ($ORIGIN, the simulated library beside the program) must leave room for the
# installed one. The room is the same folder named again, which changes no
# search: CMake's own padding would be empty entries, which the loader reads as
# the current directory.
set(build_runpath "$ORIGIN")
string(LENGTH "${install_runpath}" install_length)
string(LENGTH "${build_runpath}" build_length)
while(build_length LESS install_length)
  string(APPEND build_runpath ":$ORIGIN")
  string(LENGTH "${build_runpath}" build_length)
endwhile()
set_target_properties(quorvin-probe PROPERTIES BUILD_RPATH "${build_runpath}")
if(NOT QUORVIN_SANITIZE)
  # A RUNPATH, not an old-style RPATH, whatever the linker's default: the
  # loader searches LD_LIBRARY_PATH before a RUNPATH but after an RPATH, and
  # the simulator is chosen through LD_LIBRARY_PATH. (Sanitizer builds need the
  # RPATH; see Sanitizers.cmake.)
  target_link_options(quorvin-probe PRIVATE "LINKER:--enable-new-dtags")
endif()

# The program is installed as a file and its path rewritten after, not by
# install(TARGETS), which would end the build tree's path in an empty entry.
install(PROGRAMS "$<TARGET_FILE:quorvin-probe>" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(CODE "set(quorvin_program [[${CMAKE_INSTALL_BINDIR}/quorvin-probe]])
set(quorvin_build_runpath [[${build_runpath}]])
set(quorvin_install_runpath [[${install_runpath}]])")
install(CODE [[
  file(RPATH_CHANGE
    FILE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${quorvin_program}"
    OLD_RPATH "${quorvin_build_runpath}"
    NEW_RPATH "${quorvin_install_runpath}")
]])

if(TARGET io-ppdev)
  install(TARGETS io-ppdev LIBRARY DESTINATION "${QUORVIN_INSTALL_LIBRARY_DIR}")
endif()
install(TARGETS io LIBRARY DESTINATION "${QUORVIN_INSTALL_SIM_DIR}")
install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The folder to name in SIGROKDECODE_DIR holds one folder per decoder.
install(DIRECTORY sigrok/quorvin DESTINATION "${QUORVIN_INSTALL_DECODER_DIR}"
        FILES_MATCHING PATTERN "*.py")
