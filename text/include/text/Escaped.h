// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

// How a message shows a value or a name it repeats: on one line, whatever
// bytes the user gave, so that a line break or a terminal's escape sequence
// in a setting, a path or an argument can neither split the message nor act
// on the terminal.

namespace text {

/// `text` with every byte that would break a one-line message, or the quoting
/// of a value in one, written as an escape: \\ for a backslash, \" for a
/// quote, \n, \r, \t, and \xNN (two lower-case hexadecimal digits) for the
/// other bytes below 0x20 and for 0x7F. Bytes from 0x80 up stay as they are,
/// so UTF-8 text stays readable.
std::string EscapedValue(std::string_view text);

/// EscapedValue(text) between double quotes.
std::string QuotedValue(std::string_view text);

/// `text` as a message shows a name without quotes (a path, an argument):
/// escaped as EscapedValue does, but for backslashes and quotes, which stand
/// as they are (Windows separates folders with backslashes).
std::string ShownName(std::string_view text);

}  // namespace text
