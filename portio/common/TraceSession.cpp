// SPDX-License-Identifier: MIT

#include "portio/common/TraceSession.h"

#include <chrono>

#include "portio/common/SettingValue.h"
#include "portio/common/TraceLine.h"

namespace portio {

std::int64_t SteadyNanoseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::int64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

bool TraceSession::Start(const std::string& path, std::string& error) {
  failurePrefix = FailurePrefix(path);
  int failure = file.Open(path);
  if (failure == 0) {
    // A line made and written as every access's line is, and taken back:
    // each step costs most the first time, which would otherwise fall
    // between the trace's first two lines, a wait the program never made.
    char line[kMaxTraceLine];
    failure = file.Rehearse(line, FormatTraceLine(PortAccess{clock(), true, 0, 0}, line));
  }
  if (failure != 0) {
    error = failurePrefix + TraceFile::ErrorText(failure);
    return false;
  }
  started = true;
  return true;
}

bool TraceSession::Record(AccessDirection direction, std::uint16_t port, std::uint8_t value,
                          std::string& error) {
  if (!started) {
    return true;
  }
  char line[kMaxTraceLine];
  const std::size_t length =
      FormatTraceLine(PortAccess{clock(), direction == AccessDirection::Write, port, value}, line);
  if (const int failure = file.Append(line, length)) {
    error = failurePrefix + TraceFile::ErrorText(failure);
    return false;
  }
  return true;
}

std::string TraceSession::FailurePrefix(const std::string& path) {
  const std::string shown = ShownPath(path);
  return std::string("io: cannot write the port trace to ") + shown + " (" + kTraceSetting + "=" +
         shown + "): ";
}

}  // namespace portio
