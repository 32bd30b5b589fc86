# 32-bit Windows (x86) with the mingw-w64 cross compilers.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVIN_MINGW_TRIPLE i686-w64-mingw32)
set(QUORVIN_WINE_NAMES wine)
include("${CMAKE_CURRENT_LIST_DIR}/MingwW64.cmake")
