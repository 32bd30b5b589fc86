# SPDX-License-Identifier: MIT
#
# 64-bit Windows (x64) with the mingw-w64 cross compilers.
set(QUORVIN_WINDOWS_ARCH x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/MingwW64.cmake")
