// SPDX-License-Identifier: MIT

#include "portio/inpout/PortBase.h"

#include "portio/common/SettingValue.h"
#include "text/Digits.h"

namespace inpout {

namespace {

// A number read as a base that can be driven.
std::optional<std::uint16_t> DrivableBase(std::optional<std::uint64_t> value) {
  // Only the lower bound is tested here: both callers give kHighestBase to their parser as the
  // limit, and the cast to 16 bits relies on it.
  if (!value || *value < kLowestBase) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*value);
}

}  // namespace

std::optional<std::uint16_t> ReadPortBase(const char* setting) {
  if (!portio::SettingIsSet(setting)) {
    return kProgramBase;
  }
  return DrivableBase(portio::ParseHexSetting(setting, kHighestBase));
}

std::optional<std::uint16_t> BaseWithoutPrefix(std::string_view setting) {
  if (portio::HasHexPrefix(setting)) {
    return std::nullopt;
  }
  // "0378" gives 0x378, while "0060" is below kLowestBase and gives nothing.
  return DrivableBase(text::ReadNumber(setting, 16, kHighestBase));
}

}  // namespace inpout
