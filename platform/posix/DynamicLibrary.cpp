// SPDX-License-Identifier: MIT

#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace platform {

LibraryHandle LoadLibraryByName(const char* name) {
  // No slash in the file name, so the dynamic loader searches LD_LIBRARY_PATH,
  // the program's RUNPATH and the system directories, never the current one.
  const std::string fileName = std::string("lib") + name + ".so";
  return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

EntryPoint FindEntryPoint(LibraryHandle library, const char* name) {
  void* const address = dlsym(library, name);
  EntryPoint entry = nullptr;
  static_assert(sizeof entry == sizeof address, "code and data pointers differ in size");
  std::memcpy(&entry, &address, sizeof entry);
  return entry;
}

void ReleaseLibrary(LibraryHandle library) { dlclose(library); }

}  // namespace platform
