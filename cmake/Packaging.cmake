# SPDX-License-Identifier: MIT
#
# The packages a user installs, made by CPack from the install rules:
#   Linux:   quorvin-probe_<version>_<arch>.deb (cpack -G DEB), the same files
#            as a tarball (cpack -G TGZ);
#   Windows: quorvin-probe-<version>-win32.zip or -win64.zip (cpack -G ZIP).
# The files that only the packages carry (the manual page, the copyright,
# the examples, the Windows README.txt) come from packaging/.
include("${CMAKE_CURRENT_LIST_DIR}/PackageParts.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ExampleMarkers.cmake")

set(packaging_dir "${PROJECT_SOURCE_DIR}/packaging")

set(CPACK_PACKAGE_NAME quorvin-probe)
set(CPACK_PACKAGE_VENDOR "the quorvin-probe developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "test tool for the Quorvin flash programmer on a parallel port")
set(CPACK_PACKAGE_DESCRIPTION
  "quorvin-probe brings up a Quorvin flash-memory programmer on a PC parallel
port, sends three fixed command sequences to its flash chip and prints the
two bytes each returns: the chip's identification and its block protection.
.
It reaches the port through a port I/O library of its own, libio.so: one for
a real parallel port through the kernel's ppdev driver, as an ordinary user,
and a simulated programmer and flash chip to run it without hardware.")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
# Directories the packages make are rwxr-xr-x whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Who answers for the Debian package, and the project's web page: a
# distribution's packager names both. A build for one's own machine names a
# local build in the reserved domain .example, which reaches no one.
set(QUORVIN_PACKAGE_MAINTAINER "quorvin-probe local build <local-build@quorvin-probe.example>"
  CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(QUORVIN_PACKAGE_HOMEPAGE ""
  CACHE STRING "Homepage of the Debian package, a URL; the field is left out when empty")

if(WIN32)
  # The zip is a folder to unpack anywhere: the program at its top with the
  # hardware io.dll beside it, so that it drives the real port through InpOut
  # as it is unpacked, and a copy of the program with the simulated io.dll in
  # simulator\, where that copy finds it and the top one never does: either is
  # started as it stands, and nothing is overwritten to switch.
  math(EXPR QUORVIN_WINDOWS_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
  # The InpOut DLL the hardware io.dll of this bitness loads, for README.txt.
  if(QUORVIN_WINDOWS_BITS EQUAL 64)
    set(CPACK_SYSTEM_NAME win64)
    set(QUORVIN_INPOUT_FILE inpoutx64.dll)
    set(QUORVIN_OTHER_INPOUT_FILE inpout32.dll)
    set(QUORVIN_OTHER_WINDOWS_BITS 32)
  else()
    set(CPACK_SYSTEM_NAME win32)
    set(QUORVIN_INPOUT_FILE inpout32.dll)
    set(QUORVIN_OTHER_INPOUT_FILE inpoutx64.dll)
    set(QUORVIN_OTHER_WINDOWS_BITS 64)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "quorvin-probe-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")

  # The README's examples carry markers for the test that runs them under
  # wine; the user's copy has none. Notepad of old Windows shows only CR LF as
  # line ends. The licence goes with every copy of the program.
  set(readme_template "${packaging_dir}/windows/README.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${readme_template}")
  file(READ "${readme_template}" readme)
  quorvin_without_example_markers("${readme_template}" "${readme}" readme)
  file(WRITE "${PROJECT_BINARY_DIR}/README.txt.in" "${readme}")
  configure_file("${PROJECT_BINARY_DIR}/README.txt.in" "${PROJECT_BINARY_DIR}/README.txt"
    @ONLY NEWLINE_STYLE CRLF)
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_BINARY_DIR}/LICENSE.txt"
    @ONLY NEWLINE_STYLE CRLF)
  install(PROGRAMS "$<TARGET_FILE:quorvin-probe>" DESTINATION .)
  if(TARGET quorvin-trace)
    install(PROGRAMS "$<TARGET_FILE:quorvin-trace>" DESTINATION .)
  endif()
  install(PROGRAMS "$<TARGET_FILE:io-inpout>" DESTINATION .)
  install(PROGRAMS "$<TARGET_FILE:quorvin-probe>" "$<TARGET_FILE:io>" DESTINATION simulator)
  install(FILES "${PROJECT_BINARY_DIR}/README.txt" "${PROJECT_BINARY_DIR}/LICENSE.txt"
          DESTINATION .)
  include(CPack)
  return()
endif()

set(package_docdir "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_SYSTEM_NAME "linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_FILE_NAME "quorvin-probe-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVIN_PACKAGE_MAINTAINER}")
if(NOT QUORVIN_PACKAGE_HOMEPAGE STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVIN_PACKAGE_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the package's files are used with: the decoder, and the waveform
# files quorvin-trace writes.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sigrok-cli, pulseview, gtkwave")
# The port libraries are the program's own, loaded by it alone: no other
# package links against them, so they need no shlibs entry or ldconfig.
# CPack's Debian generator writes a postinst and a postrm that run ldconfig
# for any library it finds in a folder of /usr/lib, once it looks at the
# files' types (for dpkg-shlibdeps or a shlibs file); the Depends comes from
# dpkg-shlibdeps run on the built files instead, when cpack starts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(shlibdeps_binaries "\"$<TARGET_FILE:quorvin-probe>\" \"$<TARGET_FILE:io>\"")
foreach(target io-ppdev quorvin-trace)
  if(TARGET ${target})
    string(APPEND shlibdeps_binaries " \"$<TARGET_FILE:${target}>\"")
  endif()
endforeach()
find_program(QUORVIN_DPKG_SHLIBDEPS dpkg-shlibdeps
             DOC "dpkg-shlibdeps (dpkg-dev), which cpack asks for the package's Depends")
configure_file("${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake.in"
  "${PROJECT_BINARY_DIR}/PackageDepends.cmake.genex" @ONLY)
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/PackageDepends.cmake"
  INPUT "${PROJECT_BINARY_DIR}/PackageDepends.cmake.genex")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/PackageDepends.cmake")

# The manual page and the changelog are installed compressed, as Debian keeps
# them: gzip -9 at its best, -n so that the same sources give the same bytes.
find_program(QUORVIN_GZIP gzip DOC "gzip, to compress the manual page and the changelog")
if(NOT QUORVIN_GZIP)
  message(FATAL_ERROR "gzip not found: the manual page is installed compressed")
endif()
set(compressed_dir "${PROJECT_BINARY_DIR}/packaging")
# A manual page for each installed program.
set(manual_pages quorvin-probe.1)
if(TARGET quorvin-trace)
  list(APPEND manual_pages quorvin-trace.1)
endif()
foreach(file ${manual_pages} changelog)
  configure_file("${packaging_dir}/${file}" "${compressed_dir}/${file}" @ONLY)
endforeach()
set(compressed_files "")
foreach(file ${manual_pages} changelog)
  add_custom_command(
    OUTPUT "${compressed_dir}/${file}.gz"
    COMMAND "${QUORVIN_GZIP}" -9 -n -f -k "${compressed_dir}/${file}"
    DEPENDS "${compressed_dir}/${file}"
    COMMENT "Compressing ${file}"
    VERBATIM)
  list(APPEND compressed_files "${compressed_dir}/${file}.gz")
endforeach()
# The user's README and the pages it links to, in the sources' layout so that
# every link finds its page (a compressed one as its name with .gz), as
# readers' copies: no example markers, and compressed as Debian keeps them.
file(GLOB source_pages CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/doc/*.md" "${PROJECT_SOURCE_DIR}/doc/*.svg")
set(pages_dir "${PROJECT_BINARY_DIR}/packaging/pages")
add_custom_command(
  OUTPUT "${pages_dir}.stamp"
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${PROJECT_SOURCE_DIR}" "-DOUTPUT=${pages_dir}"
          "-DGZIP=${QUORVIN_GZIP}" -P "${CMAKE_CURRENT_LIST_DIR}/InstalledPages.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${pages_dir}.stamp"
  DEPENDS ${source_pages} "${CMAKE_CURRENT_LIST_DIR}/InstalledPages.cmake"
          "${CMAKE_CURRENT_LIST_DIR}/ExampleMarkers.cmake"
  COMMENT "Making the readers' copies of the pages"
  VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${compressed_files} "${pages_dir}.stamp")
install(DIRECTORY "${pages_dir}/" DESTINATION "${package_docdir}")

list(TRANSFORM manual_pages PREPEND "${compressed_dir}/")
list(TRANSFORM manual_pages APPEND ".gz")
install(FILES ${manual_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${compressed_dir}/changelog.gz" "${packaging_dir}/copyright"
  DESTINATION "${package_docdir}")
install(FILES
  "${packaging_dir}/examples/60-quorvin-parport.rules"
  "${packaging_dir}/examples/quorvin-parport.conf"
  DESTINATION "${package_docdir}/examples")

# A stripped installation (the packages' is) also loses the sections Debian's
# own strip takes out, the compilers' .comment and .note: after every other
# install rule, so after each binary is in place and stripped.
set(installed_binaries
  "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quorvin-probe>"
  "${QUORVIN_INSTALL_SIM_DIR}/$<TARGET_FILE_NAME:io>")
foreach(target_dir io-ppdev:QUORVIN_INSTALL_LIBRARY_DIR quorvin-trace:CMAKE_INSTALL_BINDIR)
  string(REPLACE ":" ";" target_dir "${target_dir}")
  list(POP_FRONT target_dir target dir)
  if(TARGET ${target})
    list(APPEND installed_binaries "${${dir}}/$<TARGET_FILE_NAME:${target}>")
  endif()
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary ${installed_binaries})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"objcopy could not take .comment out of \${binary}\")
      endif()
    endforeach()
  endif()")

include(CPack)
