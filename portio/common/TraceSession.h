#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "TraceFile.h"
#include "TraceLog.h"

namespace portio {

/// The port trace of one process: every access recorded in memory as it is
/// made, and written out once, when the process ends: by Finish at exit, or
/// from the handler of a signal that ends the process.
/// Which way a port access went.
enum class AccessDirection { Write, Read };

class TraceSession {
 public:
  TraceSession() = default;
  TraceSession(const TraceSession&) = delete;
  TraceSession& operator=(const TraceSession&) = delete;

  /// Prepares the trace file `path` and makes the signals that end the
  /// process write the trace out first. On failure `error` holds the one
  /// line for the user, nothing is created and nothing is recorded.
  bool Start(const std::string& path, std::string& error);

  /// Records one access; nothing unless started.
  void Record(AccessDirection direction, std::uint16_t port, std::uint8_t value) {
    if (started) {
      Append(direction == AccessDirection::Write, port, value);
    }
  }

  /// Writes out what is recorded and puts the trace in place, once; false,
  /// with the line for the user in `error`, when it could not be written.
  bool Finish(std::string& error);

 private:
  /// The message for a trace that cannot be written to `path`, up to the cause.
  static std::string FailurePrefix(const std::string& path);
  void Append(bool isWrite, std::uint16_t port, std::uint8_t value);
  /// Writes out and commits; 0 or the error. Async-signal-safe.
  int WriteOut();
  static void FinishFromSignal();

  bool started = false;
  std::atomic<bool> finished{false};
  TraceLog log;
  TraceFile file;
  std::string failurePrefix;  ///< the failure line up to its cause
};

/// The name of the setting that names the trace file.
constexpr const char* kTraceSetting = "QUORVIN_TRACE";

}  // namespace portio
