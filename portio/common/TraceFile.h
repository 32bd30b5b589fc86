// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

namespace portio {

/// Where a port trace is written, one line at a time as the accesses happen,
/// so that every access is in the file the moment after it is made, however
/// the run ends. What the path names decides how: a regular file, or nothing
/// yet, is replaced by a new file (its old directory entry removed, so a file
/// in use, such as the loaded library itself, keeps its contents, and a second
/// run tracing to the same path writes a file of its own); anything else (a
/// FIFO, a terminal, a device, /dev/stdout) is appended to as it stands.
class TraceFile {
 public:
  TraceFile() = default;
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  /// Opens the trace at `path`: 0, or the error that stops it, in which case
  /// the path is left as it was.
  int Open(const std::string& path);

  /// Appends `size` bytes: 0, or the error.
  int Append(const char* data, std::size_t size);

  /// What an error of the calls above means, for a message.
  static const char* ErrorText(int error);

 private:
  int descriptor = -1;
  void* handle = nullptr;  ///< the file's handle, where the platform writes through one
};

}  // namespace portio
