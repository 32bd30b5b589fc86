# SPDX-License-Identifier: MIT
#
# 32-bit Windows (x86) with the mingw-w64 cross compilers.
set(QUORVIN_WINDOWS_ARCH i686)
include("${CMAKE_CURRENT_LIST_DIR}/MingwW64.cmake")
