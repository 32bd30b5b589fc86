// SPDX-License-Identifier: MIT

#include "LineParser.h"

#include <cstdint>
#include <limits>

#include "trace/Wiring.h"

namespace trace {

namespace {

// Checks one trace line from left to right and fills in a PortAccess. Parse first looks at every
// byte, then takes timestamp, direction, port and value through small helpers that advance a
// shared position and return false where they fail. Fault turns such a failure into a message, or
// into success if a cut line simply ended there, so the helpers must leave the position at the
// point of failure.
constexpr const char* kLineShape = "expected \"<nanoseconds> out|in <port> <value>\"";

/// Parses one line (without its LF) into `access`; returns an empty string or
/// what is wrong with it. A cut line is right as far as it goes.
class LineParser {
 public:
  LineParser(std::string_view lineText, bool cutLine) : text(lineText), cut(cutLine) {}

  // Call it once per object, as the position is not reset. Timestamp and direction are stored as
  // they are read, port and value only at the end, so a cut line can succeed with those two
  // untouched.
  std::string Parse(PortAccess& access) {
    // Runs before any field is parsed, so that CR LF or binary input is named as such and not as a
    // malformed field.
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '\r') {
        return "the line ends in CR LF; trace lines end in LF alone";
      }
      if (byte < 0x20 || byte > 0x7E) {
        return "byte " + Hex(byte) + " is not text: this is not a port trace";
      }
    }
    if (position < text.size() && text[position] == '-') {
      return "the timestamp is negative; a trace counts nanoseconds from 0 up";
    }
    // Digits cut short still count as a timestamp: a cut line "123" stores 123, then runs out at
    // the blank and is accepted.
    if (!Nanoseconds(access.nanoseconds)) {
      return Fault("no timestamp in nanoseconds; " + std::string(kLineShape));
    }
    if (!Blank()) {
      return Fault("truncated after the timestamp; " + std::string(kLineShape));
    }
    if (Word("out")) {
      access.isWrite = true;
    } else if (Word("in")) {
      access.isWrite = false;
    } else {
      return Fault("the direction is neither \"out\" nor \"in\"; " + std::string(kLineShape));
    }
    unsigned int port = 0;
    unsigned int value = 0;
    if (!Blank() || !HexDigits(4, port)) {
      return Fault("the port is not four hexadecimal digits; " + std::string(kLineShape));
    }
    // All four digits are present here, so a wrong port is reported even on a cut line.
    if (port != kDataPort && port != kStatusPort && port != kControlPort) {
      return "port " + Hex(port, 4) +
             " is none of the programmer's registers (0378 data, 0379 status, 037A control)";
    }
    // A fifth port digit is caught here, where a blank must follow.
    if (!Blank() || !HexDigits(2, value)) {
      return Fault("the value is not two hexadecimal digits; " + std::string(kLineShape));
    }
    if (position != text.size()) {
      return "text after the value; " + std::string(kLineShape);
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
  /// `why`, unless the line is cut and ran out where it went wrong: what a
  /// cut line lacks is not a fault.
  std::string Fault(std::string why) const {
    // Characters left at the position mean that something wrong was found, not that something is
    // lacking.
    return cut && position >= text.size() ? std::string() : why;
  }

  bool Nanoseconds(std::int64_t& out) {
    const std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    const std::size_t first = position;
    while (position < text.size() && IsDigit(text[position])) {
      const int digit = text[position] - '0';
      // Tests before multiplying, so the value cannot overflow. With 922337203685477580 read so
      // far, a 7 still fits and gives the highest value, while an 8 is refused.
      if (value > (highest - digit) / 10) {
        return false;
      }
      value = value * 10 + digit;
      ++position;
    }
    out = value;
    return position != first;
  }

  bool Blank() {
    if (position < text.size() && text[position] == ' ') {
      ++position;
      return true;
    }
    return false;
  }

  /// Takes `word`; a cut line that ends within it runs out there.
  bool Word(std::string_view word) {
    const std::string_view rest = text.substr(position);
    if (rest.substr(0, word.size()) == word) {
      position += word.size();
      return true;
    }
    // For a cut line ending in "ou", this moves to the end so that Fault stays silent, though the
    // word was not matched.
    if (cut && rest.size() < word.size() && word.substr(0, rest.size()) == rest) {
      position = text.size();
    }
    return false;
  }

  // Takes exactly `count` digits and writes `out` only on success; "0378" builds up as 0, 3, 55,
  // 888.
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
  bool cut;
  // Never passes text.size(); substr in Word would throw if it did.
  std::size_t position = 0;
};

}  // namespace

std::string ParseLine(std::string_view line, bool cut, PortAccess& access) {
  return LineParser(line, cut).Parse(access);
}

}  // namespace trace
