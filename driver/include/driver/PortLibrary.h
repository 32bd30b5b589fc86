// SPDX-License-Identifier: MIT

#pragma once

#include "platform/DynamicLibrary.h"
#include "portio/PortIoAbi.h"

// The process-wide binding of the port I/O library "io": its handle and the
// address of each entry point the program looks up, null where missing.

/// Every entry point looked up, in lookup order.
enum class PortEntry {
  PortOut,
  PortWordOut,
  PortDWordOut,
  PortIn,
  PortWordIn,
  PortDWordIn,
  SetPortBit,
  ClrPortBit,
  NotPortBit,
  GetPortBit,
  RightPortShift,
  LeftPortShift,
  IsDriverInstalled,
};

constexpr int kPortEntryCount = static_cast<int>(PortEntry::IsDriverInstalled) + 1;

/// An entry point and the plain name the library exports it under.
struct PortEntryName {
  PortEntry entry;
  const char* name;
};

/// Every entry point's name, indexed by PortEntry.
constexpr PortEntryName kPortEntryNames[] = {
    {PortEntry::PortOut, "PortOut"},
    {PortEntry::PortWordOut, "PortWordOut"},
    {PortEntry::PortDWordOut, "PortDWordOut"},
    {PortEntry::PortIn, "PortIn"},
    {PortEntry::PortWordIn, "PortWordIn"},
    {PortEntry::PortDWordIn, "PortDWordIn"},
    {PortEntry::SetPortBit, "SetPortBit"},
    {PortEntry::ClrPortBit, "ClrPortBit"},
    {PortEntry::NotPortBit, "NotPortBit"},
    {PortEntry::GetPortBit, "GetPortBit"},
    {PortEntry::RightPortShift, "RightPortShift"},
    {PortEntry::LeftPortShift, "LeftPortShift"},
    {PortEntry::IsDriverInstalled, "IsDriverInstalled"},
};

constexpr bool EveryEntryNamedAtItsIndex() {
  int index = 0;
  for (const PortEntryName& row : kPortEntryNames) {
    if (static_cast<int>(row.entry) != index++) {
      return false;
    }
  }
  return index == kPortEntryCount;
}
static_assert(EveryEntryNamedAtItsIndex(), "kPortEntryNames follows the order of PortEntry");

/// The name `entry` is looked up by.
constexpr const char* PortEntryNameOf(PortEntry entry) {
  return kPortEntryNames[static_cast<int>(entry)].name;
}

/// Releases a library held from an earlier load, then loads "io" and looks up
/// all entry points. Returns 0 when the library was loaded, whatever entry
/// points it lacks, and 1 when it could not be loaded; then the handle and
/// every entry point are null.
int LoadPortLibrary();

/// Releases the library if one is held; the handle and the entry points are
/// null afterwards.
void UnloadPortLibrary();

/// The held library handle, or null.
platform::LibraryHandle PortLibraryHandle();

/// The stored address of one entry point, or null.
platform::EntryPoint PortLibraryEntry(PortEntry entry);

/// The library's PortOut, or null.
portio::PortOutProc PortOutEntry();

/// The library's PortIn, or null.
portio::PortInProc PortInEntry();
