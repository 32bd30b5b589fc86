#include "driver/PortLibrary.h"

#include <iterator>

namespace {

constexpr const char* kEntryNames[] = {
    "PortOut",        "PortWordOut",   "PortDWordOut",      "PortIn",     "PortWordIn",
    "PortDWordIn",    "SetPortBit",    "ClrPortBit",        "NotPortBit", "GetPortBit",
    "RightPortShift", "LeftPortShift", "IsDriverInstalled",
};
static_assert(std::size(kEntryNames) == kPortEntryCount, "one name per entry point");

platform::LibraryHandle libraryHandle = nullptr;
platform::EntryPoint entryPoints[kPortEntryCount] = {};

void ForgetLibrary() {
  libraryHandle = nullptr;
  for (platform::EntryPoint& entry : entryPoints) {
    entry = nullptr;
  }
}

}  // namespace

int LoadPortLibrary() {
  // Nothing from an earlier load may survive: a stale handle would be released
  // twice and stale entry points would point into an unloaded library.
  ForgetLibrary();
  libraryHandle = platform::LoadLibraryByName("io");
  if (libraryHandle == nullptr) {
    return 1;
  }
  for (int i = 0; i < kPortEntryCount; ++i) {
    entryPoints[i] = platform::FindEntryPoint(libraryHandle, kEntryNames[i]);
  }
  return 0;
}

void UnloadPortLibrary() {
  if (libraryHandle != nullptr) {
    platform::ReleaseLibrary(libraryHandle);
  }
  ForgetLibrary();
}

platform::LibraryHandle PortLibraryHandle() { return libraryHandle; }

platform::EntryPoint PortLibraryEntry(PortEntry entry) {
  return entryPoints[static_cast<int>(entry)];
}

portio::PortOutProc PortOutEntry() {
  return reinterpret_cast<portio::PortOutProc>(PortLibraryEntry(PortEntry::PortOut));
}

portio::PortInProc PortInEntry() {
  return reinterpret_cast<portio::PortInProc>(PortLibraryEntry(PortEntry::PortIn));
}
