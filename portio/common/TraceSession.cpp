// SPDX-License-Identifier: MIT

#include "portio/common/TraceSession.h"

#include <chrono>

#include "text/Escaped.h"
#include "text/TraceLine.h"

namespace portio {

std::int64_t SteadyNanoseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::int64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

bool TraceSession::Start(const std::string& path, std::string& error) {
  failurePrefix = FailurePrefix(path);
  if (const int failure = file.Open(path)) {
    error = failurePrefix + TraceFile::ErrorText(failure);
    return false;
  }
  // A line made in memory as every access's line is, and room reserved for
  // it: reading the clock, formatting and allocating the file's first block
  // cost most the first time, which would otherwise fall between the trace's
  // first two lines, a wait the program never made. Nothing is written: a
  // trace holds only accesses, however early the run ends.
  char line[text::kTraceLineRoom];
  file.Reserve(text::FormatTraceLine(text::TraceRecord{clock(), true, 0, 0}, line));
  started = true;
  return true;
}

bool TraceSession::Record(AccessDirection direction, std::uint16_t port, std::uint8_t value,
                          std::string& error) {
  if (!started) {
    return true;
  }
  char line[text::kTraceLineRoom];
  const std::size_t length = text::FormatTraceLine(
      text::TraceRecord{clock(), direction == AccessDirection::Write, port, value}, line);
  if (const int failure = file.Append(line, length)) {
    error = failurePrefix + TraceFile::ErrorText(failure);
    return false;
  }
  return true;
}

std::string TraceSession::FailurePrefix(const std::string& path) {
  const std::string shown = text::ShownName(path);
  return std::string("io: cannot write the port trace to ") + shown + " (" + kTraceSetting + "=" +
         shown + "): ";
}

}  // namespace portio
