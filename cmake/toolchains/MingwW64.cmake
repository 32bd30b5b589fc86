# Shared part of the mingw-w64 toolchain files: set QUORVIN_MINGW_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR, then include this file.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX thread model of the runtime: its std::chrono::steady_clock runs on
# the performance counter, so the port trace of io.dll gets timestamps of the
# same resolution as on Linux. The Win32 thread model's falls back to the
# system time. Compilers given on the command line take precedence.
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${QUORVIN_MINGW_TRIPLE}-gcc-posix)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${QUORVIN_MINGW_TRIPLE}-g++-posix)
endif()
set(CMAKE_RC_COMPILER ${QUORVIN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows programs built here run on this machine under wine.
find_program(QUORVIN_WINE NAMES ${QUORVIN_WINE_NAMES} PATHS /usr/lib/wine
             DOC "wine loader that runs the programs of this build")
if(QUORVIN_WINE AND EXISTS "${QUORVIN_WINE}")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${QUORVIN_WINE}")
endif()
