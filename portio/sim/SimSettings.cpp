#include "SimSettings.h"

#include <cerrno>
#include <cstdlib>

namespace sim {

namespace {

std::optional<std::uint8_t> ParseByte(const char* text) {
  if (*text == '\0' || *text == '-' || *text == '+' || *text == ' ') {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (errno != 0 || *end != '\0' || value > 0xFF) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

// Fills `target` from the named setting when it is set; false on a bad value.
template <typename Target>
bool ReadByteSetting(const SettingLookup& lookup, const char* name, Target& target,
                     std::string& error) {
  const char* const text = lookup(name);
  if (text == nullptr) {
    return true;
  }
  const std::optional<std::uint8_t> value = ParseByte(text);
  if (!value) {
    error = std::string(name) + "=\"" + text +
            "\" is not a byte value (0 to 255, decimal or 0x hexadecimal)";
    return false;
  }
  target = *value;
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
