#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SimSettings.h"

namespace {

std::optional<sim::SimSettings> Read(const std::map<std::string, std::string>& settings,
                                     std::string& error) {
  return sim::ReadSimSettings(
      [&settings](const char* name) -> const char* {
        const auto found = settings.find(name);
        return found == settings.end() ? nullptr : found->second.c_str();
      },
      error);
}

TEST(SimSettingsTest, DefaultsWhenNothingIsSet) {
  std::string error;
  const auto settings = Read({}, error);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->manufacturerId, 0xDA);
  EXPECT_EQ(settings->deviceId, 0x45);
  EXPECT_FALSE(settings->fixedStatus);
}

TEST(SimSettingsTest, TakesDecimalAndHexadecimalBytes) {
  std::string error;
  const auto settings = Read({{sim::kManufacturerSetting, "0xbf"},
                              {sim::kDeviceSetting, "182"},
                              {sim::kStatusSetting, "0x00"}},
                             error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->manufacturerId, 0xBF);
  EXPECT_EQ(settings->deviceId, 0xB6);
  EXPECT_EQ(settings->fixedStatus, std::uint8_t{0x00});
}

TEST(SimSettingsTest, RejectsWhatIsNotAByte) {
  for (const char* bad : {"", "256", "0x100", "-1", "+1", " 1", "0x", "12ab", "forty"}) {
    std::string error;
    EXPECT_FALSE(Read({{sim::kStatusSetting, bad}}, error)) << '"' << bad << '"';
    EXPECT_NE(error.find(sim::kStatusSetting), std::string::npos) << error;
  }
}

}  // namespace
