// SPDX-License-Identifier: MIT

#pragma once

#include <optional>
#include <string_view>

// The values of the port libraries' settings as the environment gives them:
// which count as set and how a number is written. A message shows a value
// as text/Escaped.h says.

namespace portio {

/// Whether a setting has a value: an empty one counts as not set, as a
/// missing (null) one does.
bool SettingIsSet(const char* value);

/// Whether `text` starts with 0x or 0X.
bool HasHexPrefix(std::string_view text);

/// The number `text` writes: decimal digits, or 0x or 0X followed by
/// hexadecimal digits, with nothing before, between or after them. Nothing
/// for any other text, or for a number above `largest`.
std::optional<unsigned int> ParseSettingNumber(std::string_view text, unsigned int largest);

/// The number `text` writes as 0x or 0X followed by hexadecimal digits, with
/// nothing before, between or after them, as a register or a byte is shown:
/// bare digits are not read, since a decimal 45 and 0x45 are other bytes.
/// Nothing for any other text, or for a number above `largest`.
std::optional<unsigned int> ParseHexSetting(std::string_view text, unsigned int largest);

}  // namespace portio
