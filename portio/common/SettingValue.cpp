// SPDX-License-Identifier: MIT

#include "portio/common/SettingValue.h"

#include "text/Digits.h"

namespace portio {

// Tells whether a setting has a value, null and empty both counting as unset, and reads its
// number: hexadecimal after 0x or 0X, decimal otherwise, with the caller's largest value handed on
// to the digit reader.
bool SettingIsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool HasHexPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

std::optional<unsigned int> ParseSettingNumber(std::string_view text, unsigned int largest) {
  if (HasHexPrefix(text)) {
    return ParseHexSetting(text, largest);
  }
  const std::optional<std::uint64_t> value = text::ReadNumber(text, 10, largest);
  return value ? std::optional<unsigned int>(static_cast<unsigned int>(*value)) : std::nullopt;
}

// The prefix is required here: 378 gives nullopt, while 0x378 has its 378 read in base 16.
std::optional<unsigned int> ParseHexSetting(std::string_view text, unsigned int largest) {
  if (!HasHexPrefix(text)) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> value = text::ReadNumber(text.substr(2), 16, largest);
  return value ? std::optional<unsigned int>(static_cast<unsigned int>(*value)) : std::nullopt;
}

}  // namespace portio
