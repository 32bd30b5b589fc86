# SPDX-License-Identifier: MIT
#
# Shared part of the mingw-w64 toolchain files: set QUORVIN_WINDOWS_ARCH
# (i686 or x86_64), then include this file. The tools are named in
# WindowsTools.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/../WindowsTools.cmake")
quorvin_windows_tools(${QUORVIN_WINDOWS_ARCH})

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QUORVIN_WINDOWS_PROCESSOR})

# Compilers given on the command line take precedence.
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${QUORVIN_MINGW_C})
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${QUORVIN_MINGW_CXX})
endif()
set(CMAKE_RC_COMPILER ${QUORVIN_MINGW_RC})

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows programs built here run on this machine under wine.
quorvin_find_wine(QUORVIN_WINE ${QUORVIN_WINDOWS_ARCH})
if(QUORVIN_WINE AND EXISTS "${QUORVIN_WINE}")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVIN_WINE}")
endif()
