// SPDX-License-Identifier: MIT

#include "portio/common/SettingValue.h"

#include <charconv>
#include <system_error>

namespace portio {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

bool SettingIsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::optional<unsigned int> ParseSettingNumber(std::string_view text, unsigned int largest) {
  int base = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // For an unsigned number from_chars takes no sign, space or prefix, and no
  // digits at all is an error; what is left to check is that it read every
  // byte.
  unsigned long long value = 0;
  const char* const end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, value, base);
  if (result.ec != std::errc() || result.ptr != end || value > largest) {
    return std::nullopt;
  }
  return static_cast<unsigned int>(value);
}

namespace {

// Escapes what would break the line; `quoting` also the backslash and the
// quote, so that a quoted value reads back unambiguously.
std::string Escaped(std::string_view text, bool quoting) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        escaped += quoting ? "\\\\" : "\\";
        break;
      case '"':
        escaped += quoting ? "\\\"" : "\"";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          escaped += "\\x";
          escaped += kHexDigits[byte >> 4];
          escaped += kHexDigits[byte & 0x0F];
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

}  // namespace

std::string EscapedValue(std::string_view text) { return Escaped(text, true); }

std::string ShownPath(std::string_view text) { return Escaped(text, false); }

std::string QuotedValue(std::string_view text) { return '"' + EscapedValue(text) + '"'; }

}  // namespace portio
