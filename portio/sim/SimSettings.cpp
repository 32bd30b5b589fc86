// SPDX-License-Identifier: MIT

#include "portio/sim/SimSettings.h"

#include <cstdio>

#include "portio/common/SettingValue.h"
#include "text/Digits.h"
#include "text/Escaped.h"

namespace sim {

namespace {

// What is wrong with `text` as the value of the byte setting `name`. The
// report shows every byte as 0x and two hexadecimal digits, so a user who
// copies one from it, or from a datasheet, without its 0x is shown the
// setting that means the byte those digits write, never given another
// byte silently.
std::string BadByteMessage(const char* name, const char* text) {
  const std::string setting = std::string(name) + "=" + text::QuotedValue(text);
  if (const std::optional<std::uint64_t> byte = text::ReadNumber(text, 16, 0xFF)) {
    char shown[8];
    std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned int>(*byte));
    return setting + " has no 0x; the simulator's bytes are hexadecimal, as the report shows " +
           "them: set " + name + "=" + shown;
  }
  return setting + " is not a byte value (0x00 to 0xFF, hexadecimal after 0x)";
}

// Fills `target` from the named setting when it is set; false on a bad value.
template <typename Target>
bool ReadByteSetting(const SettingLookup& lookup, const char* name, Target& target,
                     std::string& error) {
  const char* const text = lookup(name);
  if (!portio::SettingIsSet(text)) {
    return true;
  }
  const std::optional<unsigned int> value = portio::ParseHexSetting(text, 0xFF);
  if (!value) {
    error = BadByteMessage(name, text);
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
