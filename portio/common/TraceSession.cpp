// SPDX-License-Identifier: MIT

#include "portio/common/TraceSession.h"

#include <chrono>

#include "portio/common/SettingValue.h"
#include "portio/common/TraceLine.h"

namespace portio {

bool TraceSession::Start(const std::string& path, std::string& error) {
  failurePrefix = FailurePrefix(path);
  if (const int failure = file.Open(path)) {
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
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  char line[kMaxTraceLine];
  const std::size_t length =
      FormatTraceLine(PortAccess{static_cast<std::int64_t>(nanoseconds),
                                 direction == AccessDirection::Write, port, value},
                      line);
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
