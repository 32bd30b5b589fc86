// SPDX-License-Identifier: MIT

#include "portio/inpout/PortBase.h"

#include "portio/common/SettingValue.h"

namespace inpout {

std::optional<std::uint16_t> ReadPortBase(const char* setting) {
  if (!portio::SettingIsSet(setting)) {
    return kProgramBase;
  }
  const std::optional<unsigned int> base = portio::ParseSettingNumber(setting, kHighestBase);
  if (!base || *base < kLowestBase) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*base);
}

}  // namespace inpout
