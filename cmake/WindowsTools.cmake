# SPDX-License-Identifier: MIT
#
# The tools that build the Windows programs and run them under wine, named
# once: the toolchain files take them from here, and so do the tests that set
# up the Windows builds from the default tree.

# quorvin_windows_tools(<arch>): for arch i686 or x86_64, sets
#   QUORVIN_WINDOWS_PROCESSOR  the CMAKE_SYSTEM_PROCESSOR of that Windows
#   QUORVIN_MINGW_TRIPLE       the mingw-w64 target triple
#   QUORVIN_MINGW_C, QUORVIN_MINGW_CXX, QUORVIN_MINGW_RC, QUORVIN_MINGW_OBJDUMP
#                              the names of its compilers and binary tools
#   QUORVIN_WINE_NAMES         the names of the wine loader for its programs
#
# The compilers are those of the POSIX thread model: its
# std::chrono::steady_clock runs on the performance counter, so the port
# trace of io.dll gets timestamps of the same resolution as on Linux. The
# Win32 thread model's falls back to the system time.
macro(quorvin_windows_tools arch)
  if("${arch}" STREQUAL "i686")
    set(QUORVIN_WINDOWS_PROCESSOR x86)
    set(QUORVIN_MINGW_TRIPLE i686-w64-mingw32)
    set(QUORVIN_WINE_NAMES wine)
  elseif("${arch}" STREQUAL "x86_64")
    set(QUORVIN_WINDOWS_PROCESSOR AMD64)
    set(QUORVIN_MINGW_TRIPLE x86_64-w64-mingw32)
    # Debian keeps the 64-bit loader out of PATH; "wine" starts it too when
    # the 32-bit one is installed.
    set(QUORVIN_WINE_NAMES wine64 wine)
  else()
    message(FATAL_ERROR "No Windows build for the architecture \"${arch}\"")
  endif()
  set(QUORVIN_MINGW_C ${QUORVIN_MINGW_TRIPLE}-gcc-posix)
  set(QUORVIN_MINGW_CXX ${QUORVIN_MINGW_TRIPLE}-g++-posix)
  set(QUORVIN_MINGW_RC ${QUORVIN_MINGW_TRIPLE}-windres)
  set(QUORVIN_MINGW_OBJDUMP ${QUORVIN_MINGW_TRIPLE}-objdump)
endmacro()

# quorvin_find_wine(<variable> <arch>): the wine loader for <arch> programs,
# on PATH or where Debian installs the loaders.
function(quorvin_find_wine variable arch)
  quorvin_windows_tools(${arch})
  find_program(${variable} NAMES ${QUORVIN_WINE_NAMES} PATHS /usr/lib/wine
               DOC "wine loader for ${arch} Windows programs")
endfunction()

# The GoogleTest sources, built for the test programs of a Windows build.
set(QUORVIN_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources, built for the test programs of a cross build")
