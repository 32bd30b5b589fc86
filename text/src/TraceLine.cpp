// SPDX-License-Identifier: MIT

#include "text/TraceLine.h"

#include <cinttypes>
#include <cstdio>

#include "text/Digits.h"

namespace text {

namespace {

constexpr auto kLatest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

/// `0x7F`, `0x03BC`: a byte or a port as a message shows it.
std::string Hex(unsigned int value, int digits) {
  char shown[12];
  std::snprintf(shown, sizeof shown, "0x%0*X", digits, value);
  return shown;
}

/// Parses one line, field by field; a cut line is right as far as it goes.
class LineParser {
 public:
  LineParser(std::string_view lineText, bool cutLine) : text(lineText), cut(cutLine) {}

  std::string Parse(TraceRecord& access, PortFault portFault) {
    const std::string shape = std::string("expected ") + kTraceLineShape;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '\r') {
        return "the line ends in CR LF; trace lines end in LF alone";
      }
      if (byte < 0x20 || byte > 0x7E) {
        return "byte " + Hex(byte, 2) + " is not text: this is not a port trace";
      }
    }
    if (position < text.size() && text[position] == '-') {
      return "the timestamp is negative; a trace counts nanoseconds from 0 up";
    }
    const LeadingNumber timestamp = Field(text.size(), 10, kLatest);
    if (timestamp.digits == 0) {
      return Fault("no timestamp in nanoseconds; " + shape);
    }
    if (timestamp.tooLarge) {
      return Fault("the timestamp " + std::string(text.substr(0, position)) +
                   " is out of range: a trace counts nanoseconds up to " + std::to_string(kLatest) +
                   ", the largest 64-bit count");
    }
    if (!Blank()) {
      return Fault("truncated after the timestamp; " + shape);
    }
    if (Word("out")) {
      access.isWrite = true;
    } else if (Word("in")) {
      access.isWrite = false;
    } else {
      return Fault("the direction is neither \"out\" nor \"in\"; " + shape);
    }
    if (!Blank() || !HexDigits(4, 0xFFFF)) {
      return Fault("the port is not four hexadecimal digits; " + shape);
    }
    const auto port = static_cast<std::uint16_t>(field);
    if (portFault != nullptr) {
      if (std::string why = portFault(port); !why.empty()) {
        return why;
      }
    }
    if (!Blank() || !HexDigits(2, 0xFF)) {
      return Fault("the value is not two hexadecimal digits; " + shape);
    }
    if (position != text.size()) {
      return "text after the value; " + shape;
    }
    access.nanoseconds = static_cast<std::int64_t>(timestamp.value);
    access.port = port;
    access.value = static_cast<std::uint8_t>(field);
    return {};
  }

 private:
  /// `why`, unless the line is cut and ran out where it went wrong: what a
  /// cut line lacks is not a fault.
  std::string Fault(std::string why) const {
    return cut && position >= text.size() ? std::string() : why;
  }

  /// Reads the digits that start at the position, at most `width` of them,
  /// and goes past them.
  LeadingNumber Field(std::size_t width, int base, std::uint64_t largest) {
    const LeadingNumber number = ReadLeadingNumber(text.substr(position, width), base, largest);
    position += number.digits;
    field = number.value;
    return number;
  }

  /// Exactly `count` hexadecimal digits; a cut line that ends within them
  /// runs out there.
  bool HexDigits(std::size_t count, std::uint64_t largest) {
    return Field(count, 16, largest).digits == count;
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
    if (cut && rest.size() < word.size() && word.substr(0, rest.size()) == rest) {
      position = text.size();
    }
    return false;
  }

  std::string_view text;
  bool cut;
  std::size_t position = 0;
  std::uint64_t field = 0;  ///< the value of the last field read
};

}  // namespace

std::size_t FormatTraceLine(const TraceRecord& access, char (&line)[kTraceLineRoom]) {
  const int length =
      std::snprintf(line, sizeof line, "%" PRId64 " %s %04X %02X\n", access.nanoseconds,
                    access.isWrite ? "out" : "in", static_cast<unsigned int>(access.port),
                    static_cast<unsigned int>(access.value));
  return static_cast<std::size_t>(length);
}

std::string ParseTraceLine(std::string_view line, bool cut, TraceRecord& access,
                           PortFault portFault) {
  return LineParser(line, cut).Parse(access, portFault);
}

}  // namespace text
