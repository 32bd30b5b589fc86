// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "portio/sim/SimSettings.h"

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

struct ByteCase {
  const char* text;
  std::uint8_t value;
};

TEST(SimSettingsTest, ReadsDecimalDigitsOrHexadecimalDigitsAfter0x) {
  const ByteCase cases[] = {
      {"0", 0},       {"255", 255},    {"010", 10},  // decimal, not octal
      {"08", 8},      {"00255", 255},  {"0x0a", 10}, {"0XFF", 255},
      {"0xbF", 0xBF}, {"0x00ff", 255}, {"0x0", 0},
  };
  for (const ByteCase& c : cases) {
    std::string error;
    const auto settings = Read({{sim::kStatusSetting, c.text}}, error);
    ASSERT_TRUE(settings) << '"' << c.text << "\": " << error;
    EXPECT_EQ(settings->fixedStatus, c.value) << '"' << c.text << '"';
  }
}

TEST(SimSettingsTest, RejectsWhatIsNotAByte) {
  for (const char* bad : {"256",
                          "0x100",
                          "-1",
                          "-0",
                          "+1",
                          " 1",
                          "\t12",
                          "\t-0",
                          "1 ",
                          "12\n",
                          "0x",
                          "0x 1",
                          "0x-1",
                          "0x+1",
                          "0x0x1",
                          "x1",
                          "0b1",
                          "12ab",
                          "0x1g",
                          "forty",
                          "99999999999999999999999",
                          "0x10000000000000000"}) {
    std::string error;
    EXPECT_FALSE(Read({{sim::kStatusSetting, bad}}, error)) << '"' << bad << '"';
    EXPECT_NE(error.find(sim::kStatusSetting), std::string::npos) << error;
  }
}

TEST(SimSettingsTest, AnEmptyValueCountsAsNotSet) {
  for (const char* name : {sim::kManufacturerSetting, sim::kDeviceSetting, sim::kStatusSetting}) {
    std::string error;
    const auto settings = Read({{name, ""}}, error);
    ASSERT_TRUE(settings) << name << ": " << error;
    EXPECT_EQ(settings->manufacturerId, 0xDA) << name;
    EXPECT_EQ(settings->deviceId, 0x45) << name;
    EXPECT_FALSE(settings->fixedStatus) << name;
  }
}

TEST(SimSettingsTest, TheMessageQuotesTheValueOnOneLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"0x140", "QUORVIN_SIM_DEVICE_ID=\"0x140\""},
      {"1\n\x1b[2J", "QUORVIN_SIM_DEVICE_ID=\"1\\n\\x1b[2J\""},
  };
  for (const auto& [value, quoted] : cases) {
    std::string error;
    EXPECT_FALSE(Read({{sim::kDeviceSetting, value}}, error));
    EXPECT_EQ(error,
              std::string(quoted) + " is not a byte value (0 to 255, decimal or 0x hexadecimal)");
  }
}

}  // namespace
