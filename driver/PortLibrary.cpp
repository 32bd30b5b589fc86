// SPDX-License-Identifier: MIT

#include "driver/PortLibrary.h"

namespace {

// Holds one process-wide library handle and a table of entry addresses indexed by PortEntry.
// Loading fills both and unloading clears both, while the typed getters only cast what the table
// holds.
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
  UnloadPortLibrary();
  libraryHandle = platform::LoadLibraryByName("io");
  if (libraryHandle == nullptr) {
    return 1;
  }
  for (const PortEntryName& row : kPortEntryNames) {
    // A name that is not found leaves null in its slot without ending the loop.
    entryPoints[static_cast<int>(row.entry)] = platform::FindEntryPoint(libraryHandle, row.name);
  }
  return 0;
}

void UnloadPortLibrary() {
  if (libraryHandle != nullptr) {
    platform::ReleaseLibrary(libraryHandle);
  }
  // Clearing after the release keeps a second unload from releasing the same handle twice.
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
