// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string>
#include <string_view>

// The values of the port libraries' settings as the environment gives them:
// which count as set, how a number is written, and how a value is shown in a
// message.

namespace portio {

/// Whether a setting has a value: an empty one counts as not set, as a
/// missing (null) one does.
bool SettingIsSet(const char* value);

/// The number `text` writes: decimal digits, or 0x or 0X followed by
/// hexadecimal digits, with nothing before, between or after them. Nothing
/// for any other text, or for a number above `largest`.
std::optional<unsigned int> ParseSettingNumber(std::string_view text, unsigned int largest);

/// `text` with every byte that would break a one-line message, or the quoting
/// of a value in one, written as an escape: \\ for a backslash, \" for a
/// quote, \n, \r, \t, and \xNN (two lower-case hexadecimal digits) for the
/// other bytes below 0x20 and for 0x7F. Bytes from 0x80 up stay as they are,
/// so UTF-8 text stays readable.
std::string EscapedValue(std::string_view text);

/// `text` as a message shows a path without quotes: escaped as EscapedValue
/// does, but for backslashes and quotes, which stand as they are (Windows
/// separates folders with backslashes).
std::string ShownPath(std::string_view text);

/// EscapedValue(text) between double quotes.
std::string QuotedValue(std::string_view text);

}  // namespace portio
