#include "platform/DynamicLibrary.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace platform {

LibraryHandle LoadLibraryByName(const char* name) {
  // The program's folder and the system folders only: a DLL planted in the
  // current directory is never picked up.
  const std::string fileName = std::string(name) + ".dll";
  return LoadLibraryExA(fileName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

EntryPoint FindEntryPoint(LibraryHandle library, const char* name) {
  const FARPROC address = GetProcAddress(static_cast<HMODULE>(library), name);
  EntryPoint entry = nullptr;
  static_assert(sizeof entry == sizeof address, "entry point sizes differ");
  std::memcpy(&entry, &address, sizeof entry);
  return entry;
}

void ReleaseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace platform
