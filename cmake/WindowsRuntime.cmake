# A Windows build carries the C++ runtime (libstdc++, libgcc, winpthread)
# inside the program and inside each io.dll, so both run on a plain Windows
# machine with no MinGW DLLs beside them.
if(MINGW)
  add_link_options(-static)
endif()
