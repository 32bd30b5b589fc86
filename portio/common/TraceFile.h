#pragma once

#include <cstddef>
#include <string>

namespace portio {

/// Where a port trace is written. A regular file, or a path where nothing is
/// yet, gets the trace under a temporary name in the same folder, renamed into
/// place only once complete: what was there is replaced by a whole trace or
/// not at all, a file that is in use (the loaded library itself) keeps its
/// contents, and two runs tracing to one path never mix their lines. Anything
/// else (a FIFO, a terminal, a device, /dev/stdout) is written directly.
class TraceFile {
 public:
  TraceFile() = default;
  /// Removes the temporary file of a trace that was never put in place.
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  /// Prepares the destination for `path`: 0, or the error that stops it.
  int Open(const std::string& path);

  /// Appends `size` bytes: 0, or the error. Async-signal-safe on POSIX.
  int Write(const char* data, std::size_t size);

  /// Closes the trace and puts it in place: 0, or the error. Async-signal-safe
  /// on POSIX.
  int Commit();

  /// Gives up the trace: the temporary file goes, the target stays as it
  /// was. Async-signal-safe on POSIX.
  void Discard();

  /// What an error of the calls above means, for a message.
  /// Async-signal-safe on POSIX.
  static const char* ErrorText(int error);

 private:
  int descriptor = -1;
  void* handle = nullptr;  ///< the C stream, where the platform writes through one
  std::string target;
  std::string temporary;  ///< empty when the target is written directly
};

}  // namespace portio
