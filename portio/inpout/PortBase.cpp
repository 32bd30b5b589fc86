// SPDX-License-Identifier: MIT

#include "portio/inpout/PortBase.h"

#include <charconv>
#include <system_error>

#include "portio/common/SettingValue.h"

namespace inpout {

namespace {

bool HasHexPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// `digits`, hexadecimal and nothing else, as a base that can be driven.
std::optional<std::uint16_t> BaseOfDigits(std::string_view digits) {
  // For an unsigned number from_chars takes no sign, space or prefix, and no
  // digits at all is an error; what is left to check is that it read every
  // byte.
  unsigned long long value = 0;
  const char* const end = digits.data() + digits.size();
  const std::from_chars_result result = std::from_chars(digits.data(), end, value, 16);
  if (result.ec != std::errc() || result.ptr != end || value < kLowestBase ||
      value > kHighestBase) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<std::uint16_t> ReadPortBase(const char* setting) {
  if (!portio::SettingIsSet(setting)) {
    return kProgramBase;
  }
  const std::string_view text(setting);
  if (!HasHexPrefix(text)) {
    return std::nullopt;
  }
  return BaseOfDigits(text.substr(2));
}

std::optional<std::uint16_t> BaseWithoutPrefix(std::string_view setting) {
  if (HasHexPrefix(setting)) {
    return std::nullopt;
  }
  return BaseOfDigits(setting);
}

}  // namespace inpout
