// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

namespace portio {

/// Where a port trace is written, one line at a time as the accesses happen,
/// so that every access is in the file the moment after it is made, however
/// the run ends. The path is opened as the shell opens `> path`: a file is
/// cut short and keeps its owner and mode, a new one is made where nothing
/// is, and anything else (a FIFO, a terminal, a device) is written as it
/// stands; the program's own standard output or error is written through
/// that stream.
class TraceFile {
 public:
  TraceFile() = default;
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  /// Opens the trace at `path`: 0, or the error that stops it. A file that is
  /// there is cut short only when nothing else stops it.
  int Open(const std::string& path);

  /// Reserves room on disk for the trace's first `size` bytes, on a file
  /// that Open cut short, where the file system can: the block the first
  /// line goes to is allocated before the first access. Writes nothing and
  /// leaves the file's size at 0; where the room cannot be reserved, the
  /// first line's write allocates it, as any write does.
  void Reserve(std::size_t size);

  /// Appends `size` bytes: 0, or the error.
  int Append(const char* data, std::size_t size);

  /// The error of a file that another run is writing, or that the process
  /// runs (the program, a library it has loaded): cut short, it would lose
  /// that run's trace or the code that runs.
  static constexpr int kInUse = -1;

  /// What an error of the calls above means, for a message: the same words
  /// for the same cause on every platform, those of the Linux build.
  static const char* ErrorText(int error);

  /// The words for kInUse.
  static constexpr const char* kInUseText =
      "in use by a run still tracing to it, or as the running program or a library it has loaded";

 private:
  int descriptor = -1;
  void* handle = nullptr;  ///< the file's handle, where the platform writes through one
  bool cutShort = false;   ///< a file on disk of this trace's own, which Open cut short
};

}  // namespace portio
