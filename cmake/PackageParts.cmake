# SPDX-License-Identifier: MIT
#
# The package presets set QUORVIN_PACKAGE: a package holds every part of the
# tool, so where one cannot be built here the configure step stops, naming
# what is missing and the Debian package that brings it, instead of making a
# package with fewer files than its pages promise. Other builds leave such a
# part out and say so (OptionalParts.cmake), and their package tests make no
# package: they are skipped for the parts of QUORVIN_PACKAGE_MISSING_PARTS.
option(QUORVIN_PACKAGE "Configure for the packages: stop where a part they hold is missing" OFF)

set(missing_parts "")
if(NOT TARGET quorvin-trace)
  # A cross build that finds no CLI11 says nothing of it otherwise.
  list(APPEND missing_parts "quorvin-trace: not found: CLI11 (Debian: libcli11-dev)")
endif()
# The parts whose reason the configure step has given.
foreach(id hardening)
  get_property(reason GLOBAL PROPERTY QUORVIN_LEFT_OUT_${id})
  if(reason)
    list(APPEND missing_parts "the distribution's hardening flags: ${reason}")
  endif()
endforeach()
if(NOT WIN32)
  # What cpack asks when it makes the Debian package.
  find_program(QUORVIN_DPKG_SHLIBDEPS dpkg-shlibdeps
               DOC "dpkg-shlibdeps (dpkg-dev), which cpack asks for the package's Depends")
  find_program(QUORVIN_FILE file DOC "file, which cpack asks which packaged files are binaries")
  foreach(tool_package DPKG_SHLIBDEPS:dpkg-shlibdeps:dpkg-dev FILE:file:file)
    string(REPLACE ":" ";" tool_package "${tool_package}")
    list(POP_FRONT tool_package tool name package)
    if(NOT QUORVIN_${tool} OR NOT EXISTS "${QUORVIN_${tool}}")
      list(APPEND missing_parts
        "the Debian package's Depends: not found: ${name} (QUORVIN_${tool}) (Debian: ${package})")
    endif()
  endforeach()
endif()

# Each "<part>: <why> (Debian: <package>)".
set_property(GLOBAL PROPERTY QUORVIN_PACKAGE_MISSING_PARTS "${missing_parts}")

if(QUORVIN_PACKAGE AND missing_parts)
  list(JOIN missing_parts "\n  " missing_parts)
  message(FATAL_ERROR "A package holds every part, and these cannot be made here:\n"
    "  ${missing_parts}\n"
    "Install the Debian packages named, or build without the package presets, "
    "which leave a missing part out.")
endif()
