// SPDX-License-Identifier: MIT

#include "text/Escaped.h"

namespace text {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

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

std::string QuotedValue(std::string_view text) { return '"' + EscapedValue(text) + '"'; }

std::string ShownName(std::string_view text) { return Escaped(text, false); }

}  // namespace text
