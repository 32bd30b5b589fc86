// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sim {

/// The simulated programmer's settings, taken from its environment.
struct SimSettings {
  std::uint8_t manufacturerId = 0xDA;
  std::uint8_t deviceId = 0x45;
  std::optional<std::uint8_t> fixedStatus;
};

constexpr const char* kManufacturerSetting = "QUORVIN_SIM_MANUFACTURER_ID";
constexpr const char* kDeviceSetting = "QUORVIN_SIM_DEVICE_ID";
constexpr const char* kStatusSetting = "QUORVIN_SIM_STATUS";

/// Looks a setting up by name; null when it is not set.
using SettingLookup = std::function<const char*(const char* name)>;

/// Reads the settings through `lookup`. A value is a byte as the report shows
/// one, 0x or 0X and hexadecimal digits, and an empty one counts as not set;
/// on anything else `error` names the setting and the result is empty.
std::optional<SimSettings> ReadSimSettings(const SettingLookup& lookup, std::string& error);

}  // namespace sim
