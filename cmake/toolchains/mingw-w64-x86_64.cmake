# 64-bit Windows (x64) with the mingw-w64 cross compilers.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QUORVIN_MINGW_TRIPLE x86_64-w64-mingw32)
# Debian keeps the 64-bit loader out of PATH; "wine" starts it too when the
# 32-bit one is installed.
set(QUORVIN_WINE_NAMES wine64 wine)
include("${CMAKE_CURRENT_LIST_DIR}/MingwW64.cmake")
