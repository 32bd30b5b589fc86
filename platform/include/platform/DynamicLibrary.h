// SPDX-License-Identifier: MIT

#pragma once

// Run-time loading of a shared library by its plain name, and lookup of its
// entry points by exact name.

namespace platform {

using LibraryHandle = void*;
using EntryPoint = void (*)();

/// Loads the library called `name` ("io" is libio.so on ELF systems, io.dll on
/// Windows) through the platform's own search. Returns null when it cannot be
/// loaded.
LibraryHandle LoadLibraryByName(const char* name);

/// Returns the entry point exported under exactly `name`, or null.
EntryPoint FindEntryPoint(LibraryHandle library, const char* name);

/// Releases a handle returned by LoadLibraryByName.
void ReleaseLibrary(LibraryHandle library);

}  // namespace platform
