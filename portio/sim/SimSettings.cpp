// SPDX-License-Identifier: MIT

#include "portio/sim/SimSettings.h"

#include "portio/common/SettingValue.h"

namespace sim {

namespace {

// Fills `target` from the named setting when it is set; false on a bad value.
template <typename Target>
bool ReadByteSetting(const SettingLookup& lookup, const char* name, Target& target,
                     std::string& error) {
  const char* const text = lookup(name);
  if (!portio::SettingIsSet(text)) {
    return true;
  }
  const std::optional<unsigned int> value = portio::ParseSettingNumber(text, 0xFF);
  if (!value) {
    error = std::string(name) + "=" + portio::QuotedValue(text) +
            " is not a byte value (0 to 255, decimal or 0x hexadecimal)";
    return false;
  }
  target = static_cast<std::uint8_t>(*value);
  return true;
}

}  // namespace

std::optional<SimSettings> ReadSimSettings(const SettingLookup& lookup, std::string& error) {
  SimSettings settings;
  if (!ReadByteSetting(lookup, kManufacturerSetting, settings.manufacturerId, error) ||
      !ReadByteSetting(lookup, kDeviceSetting, settings.deviceId, error) ||
      !ReadByteSetting(lookup, kStatusSetting, settings.fixedStatus, error)) {
    return std::nullopt;
  }
  return settings;
}

}  // namespace sim
