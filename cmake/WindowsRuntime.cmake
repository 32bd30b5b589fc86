# SPDX-License-Identifier: MIT
#
# quorvin_windows_runtime: a Windows build carries the C++ runtime (libstdc++,
# libgcc, winpthread) inside the program and inside each io.dll, so both run
# on a plain Windows machine with no MinGW DLLs beside them.
add_library(quorvin_windows_runtime INTERFACE)
if(MINGW)
  target_link_options(quorvin_windows_runtime INTERFACE -static)
endif()
