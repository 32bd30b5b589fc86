// SPDX-License-Identifier: MIT

#include "trace/TraceReader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "trace/Wiring.h"

namespace trace {

namespace {

/// `later` - `first` for `later` >= `first`, which fits 64 unsigned bits
/// even where the signed difference does not.
std::uint64_t SpanSinceFirst(std::int64_t first, std::int64_t later) {
  return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(first);
}

constexpr const char* kLineShape = "expected \"<nanoseconds> out|in <port> <value>\"";

/// Parses one line (without its LF) into `access`; returns an empty string or
/// what is wrong with it.
class LineParser {
 public:
  explicit LineParser(std::string_view lineText) : text(lineText) {}

  std::string Parse(PortAccess& access) {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '\r') {
        return "the line ends in CR LF; trace lines end in LF alone";
      }
      if (byte < 0x20 || byte > 0x7E) {
        return "byte " + Hex(byte) + " is not text: this is not a port trace";
      }
    }
    if (!Nanoseconds(access.nanoseconds)) {
      return "no timestamp in nanoseconds; " + std::string(kLineShape);
    }
    if (!Blank()) {
      return "truncated after the timestamp; " + std::string(kLineShape);
    }
    if (Word("out")) {
      access.isWrite = true;
    } else if (Word("in")) {
      access.isWrite = false;
    } else {
      return "the direction is neither \"out\" nor \"in\"; " + std::string(kLineShape);
    }
    unsigned int port = 0;
    unsigned int value = 0;
    if (!Blank() || !HexDigits(4, port)) {
      return "the port is not four hexadecimal digits; " + std::string(kLineShape);
    }
    if (!Blank() || !HexDigits(2, value)) {
      return "the value is not two hexadecimal digits; " + std::string(kLineShape);
    }
    if (position != text.size()) {
      return "text after the value; " + std::string(kLineShape);
    }
    if (port != kDataPort && port != kStatusPort && port != kControlPort) {
      return "port " + Hex(port, 4) +
             " is none of the programmer's registers (0378 data, 0379 status, 037A control)";
    }
    access.port = static_cast<std::uint16_t>(port);
    access.value = static_cast<std::uint8_t>(value);
    return {};
  }

  static std::string Hex(unsigned int value, int digits = 2) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (int i = digits - 1; i >= 0; --i) {
      out += kDigits[(value >> (4 * i)) & 0xFU];
    }
    return out;
  }

 private:
  bool Nanoseconds(std::int64_t& out) {
    const bool negative = position < text.size() && text[position] == '-';
    if (negative) {
      ++position;
    }
    // Accumulated as a negative number, which reaches the most negative count.
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    const std::size_t first = position;
    while (position < text.size() && IsDigit(text[position])) {
      const int digit = text[position] - '0';
      if (value < (lowest + digit) / 10) {
        return false;
      }
      value = value * 10 - digit;
      ++position;
    }
    if (position == first) {
      return false;
    }
    if (!negative) {
      if (value == lowest) {
        return false;
      }
      value = -value;
    }
    out = value;
    return true;
  }

  bool Blank() {
    if (position < text.size() && text[position] == ' ') {
      ++position;
      return true;
    }
    return false;
  }

  bool Word(std::string_view word) {
    if (text.substr(position, word.size()) == word) {
      position += word.size();
      return true;
    }
    return false;
  }

  bool HexDigits(int count, unsigned int& out) {
    unsigned int value = 0;
    for (int i = 0; i < count; ++i) {
      if (position >= text.size()) {
        return false;
      }
      const char c = text[position];
      unsigned int digit = 0;
      if (IsDigit(c)) {
        digit = static_cast<unsigned int>(c - '0');
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned int>(c - 'A' + 10);
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned int>(c - 'a' + 10);
      } else {
        return false;
      }
      value = value * 16 + digit;
      ++position;
    }
    out = value;
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view text;
  std::size_t position = 0;
};

}  // namespace

TraceReading ParseTrace(std::string_view text) {
  TraceReading reading;
  std::size_t start = 0;
  std::size_t lineNumber = 0;
  const auto fail = [&reading, &lineNumber](const std::string& why) {
    reading.errorLine = lineNumber;
    reading.error = "line " + std::to_string(lineNumber) + ": " + why;
    return reading;
  };
  while (start < text.size()) {
    ++lineNumber;
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      return fail("no line end: the trace is cut short");
    }
    PortAccess access;
    access.line = lineNumber;
    const std::string why = LineParser(text.substr(start, end - start)).Parse(access);
    if (!why.empty()) {
      return fail(why);
    }
    if (!reading.accesses.empty() && access.nanoseconds < reading.accesses.back().nanoseconds) {
      return fail("timestamp " + std::to_string(access.nanoseconds) + " is earlier than " +
                  std::to_string(reading.accesses.back().nanoseconds) + " on line " +
                  std::to_string(lineNumber - 1) + ": timestamps never go back");
    }
    if (!reading.accesses.empty() &&
        SpanSinceFirst(reading.accesses.front().nanoseconds, access.nanoseconds) >
            static_cast<std::uint64_t>(kLongestSpanNanoseconds)) {
      return fail("timestamp " + std::to_string(access.nanoseconds) +
                  " is more than 2^62 ns after " +
                  std::to_string(reading.accesses.front().nanoseconds) +
                  " on line 1: no run lasts 146 years");
    }
    reading.accesses.push_back(access);
    start = end + 1;
  }
  return reading;
}

TraceReading ReadTraceFile(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    TraceReading reading;
    reading.error = "cannot read " + path + ": it is a folder";
    return reading;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    const int cause = errno;
    TraceReading reading;
    reading.error = "cannot open " + path + ": " + std::strerror(cause);
    return reading;
  }
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) {
    TraceReading reading;
    reading.error = "cannot read " + path;
    return reading;
  }
  return ParseTrace(content.str());
}

}  // namespace trace
