// SPDX-License-Identifier: MIT

#include "trace/TraceReader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <vector>

#include "text/TraceLine.h"
#include "trace/Wiring.h"

namespace trace {

namespace {

/// How much of the input is read at a time.
constexpr std::size_t kBlockBytes = 64 * 1024;

// What the pages promise of a trace of the most lines.
static_assert(sizeof(PortAccess) * kMostTraceLines <= std::size_t{48} * 1024 * 1024,
              "the accesses of a trace of the most lines fit in 48 MiB");

using text::kLongestTraceLine;

/// A trace of this programmer holds its three registers and no other port.
std::string ProgrammerPortFault(std::uint16_t port) {
  if (port == kDataPort || port == kStatusPort || port == kControlPort) {
    return {};
  }
  char shown[8];
  std::snprintf(shown, sizeof shown, "0x%04X", static_cast<unsigned int>(port));
  return std::string("port ") + shown +
         " is none of the programmer's registers (0378 data, 0379 status, 037A control)";
}

/// Reads `line` as a trace line; an empty string or what is wrong with it.
std::string ParseLine(std::string_view line, bool cut, PortAccess& access) {
  text::TraceRecord record;
  const std::string why = text::ParseTraceLine(line, cut, record, ProgrammerPortFault);
  access.nanoseconds = record.nanoseconds;
  access.isWrite = record.isWrite;
  access.port = record.port;
  access.value = record.value;
  return why;
}

/// `later` - `first` for `later` >= `first`, which fits 64 unsigned bits
/// even where the signed difference does not.
std::uint64_t SpanSinceFirst(std::int64_t first, std::int64_t later) {
  return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(first);
}

/// Takes the lines of a trace one at a time into `reading`, up to the first
/// that is no trace line.
class LineTaker {
 public:
  explicit LineTaker(TraceReading& into) : reading(into) {}

  /// Takes one whole line, without its LF; false when the reading ends
  /// there.
  bool Take(std::string_view text) {
    if (!Next()) {
      return false;
    }
    if (text.size() > kLongestTraceLine) {
      return TooLong(text);
    }
    PortAccess access;
    access.line = lineNumber;
    const std::string why = ParseLine(text, false, access);
    if (!why.empty()) {
      return Fail(why);
    }
    if (!reading.accesses.empty() && access.nanoseconds < reading.accesses.back().nanoseconds) {
      return Fail("timestamp " + std::to_string(access.nanoseconds) + " is earlier than " +
                  std::to_string(reading.accesses.back().nanoseconds) + " on line " +
                  std::to_string(lineNumber - 1) + ": timestamps never go back");
    }
    if (!reading.accesses.empty() &&
        SpanSinceFirst(reading.accesses.front().nanoseconds, access.nanoseconds) >
            static_cast<std::uint64_t>(kLongestSpanNanoseconds)) {
      return Fail("timestamp " + std::to_string(access.nanoseconds) +
                  " is more than 2^62 ns after " +
                  std::to_string(reading.accesses.front().nanoseconds) +
                  " on line 1: no run lasts 146 years");
    }
    reading.accesses.push_back(access);
    return true;
  }

  /// A line that has gone on for longer than any trace line without its LF:
  /// the reading ends there, whatever follows.
  bool TooLong(std::string_view text) {
    PortAccess ignored;
    const std::string why = ParseLine(text.substr(0, kLongestTraceLine + 1), true, ignored);
    return Fail(!why.empty() ? why
                             : "longer than any trace line (" + std::to_string(kLongestTraceLine) +
                                   " characters): this is not a port trace");
  }

  /// What follows the last LF: nothing, or a line whose end was cut off.
  void End(std::string_view rest) {
    if (rest.empty() || !Next()) {
      return;
    }
    if (rest.size() > kLongestTraceLine) {
      TooLong(rest);
      return;
    }
    PortAccess ignored;
    const std::string why = ParseLine(rest, true, ignored);
    if (!why.empty()) {
      Fail(why);
      return;
    }
    reading.cutLine = lineNumber;
  }

  /// Takes the whole lines of `text`; returns where the rest after them
  /// starts, or npos when the reading ended.
  std::size_t TakeLines(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
      if (!Take(text.substr(start, end - start))) {
        return std::string_view::npos;
      }
      start = end + 1;
    }
    return start;
  }

  /// Counts the next line; false past the most lines a trace may have.
  bool Next() {
    ++lineNumber;
    return lineNumber <= kMostTraceLines ||
           Fail("a trace has at most " + std::to_string(kMostTraceLines) +
                " lines, those of over 880 complete runs");
  }

  bool Fail(const std::string& why) {
    reading.errorLine = lineNumber;
    reading.error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  }

 private:
  TraceReading& reading;
  std::size_t lineNumber = 0;
};

}  // namespace

TraceReading ParseTrace(std::string_view text) {
  TraceReading reading;
  LineTaker lines(reading);
  const std::size_t rest = lines.TakeLines(text);
  if (rest != std::string_view::npos) {
    lines.End(text.substr(rest));
  }
  return reading;
}

TraceReading ReadTrace(std::istream& in) {
  TraceReading reading;
  LineTaker lines(reading);
  // The block, after what the last one left of a line: less than a line.
  std::vector<char> buffer(kLongestTraceLine + kBlockBytes);
  std::size_t carried = 0;
  for (;;) {
    in.read(buffer.data() + carried, static_cast<std::streamsize>(kBlockBytes));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      lines.Next();
      lines.Fail("the trace cannot be read any further");
      return reading;
    }
    const std::string_view text(buffer.data(), carried + got);
    const std::size_t start = lines.TakeLines(text);
    if (start == std::string_view::npos) {
      return reading;
    }
    const std::string_view rest = text.substr(start);
    if (got == 0) {
      lines.End(rest);
      return reading;
    }
    if (rest.size() > kLongestTraceLine) {
      if (lines.Next()) {
        lines.TooLong(rest);
      }
      return reading;
    }
    std::memmove(buffer.data(), rest.data(), rest.size());
    carried = rest.size();
  }
}

}  // namespace trace
