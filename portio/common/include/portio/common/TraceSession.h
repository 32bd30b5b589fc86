// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "portio/common/TraceFile.h"

namespace portio {

/// Which way a port access went.
enum class AccessDirection { Write, Read };

/// A monotonic clock in nanoseconds.
using TraceClock = std::int64_t (*)();

/// The steady clock of the C++ library, in nanoseconds.
std::int64_t SteadyNanoseconds();

/// The port trace of one process: each access appended to the trace file as
/// its line, with one write, right after the access is made.
class TraceSession {
 public:
  /// A trace that times the accesses by `timer`.
  explicit TraceSession(TraceClock timer = SteadyNanoseconds) : clock(timer) {}
  TraceSession(const TraceSession&) = delete;
  TraceSession& operator=(const TraceSession&) = delete;

  /// Opens the trace file `path`, paying here, before the first access, for
  /// what a line costs the first time: reading the clock, formatting, room
  /// for the file's first block; nothing is written to the file. On failure
  /// `error` holds the one line for the user, a file that was there is left
  /// as it was and nothing is recorded.
  bool Start(const std::string& path, std::string& error);

  /// Appends the line of one access; nothing unless started. False, with the
  /// line for the user in `error`, when the line could not be written.
  bool Record(AccessDirection direction, std::uint16_t port, std::uint8_t value,
              std::string& error);

 private:
  /// The message for a trace that cannot be written to `path`, up to the cause.
  static std::string FailurePrefix(const std::string& path);

  TraceClock clock;
  bool started = false;
  TraceFile file;
  std::string failurePrefix;  ///< the failure line up to its cause
};

/// The name of the setting that names the trace file.
constexpr const char* kTraceSetting = "QUORVIN_TRACE";

}  // namespace portio
