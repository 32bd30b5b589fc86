// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "portio/sim/SimSettings.h"

namespace {

// Checks how sim::ReadSimSettings turns named text settings into two id bytes and an optional
// status byte. Each test hands a map to Read, which wraps it in a lookup callback, and then
// inspects the returned settings or the error text. A rejected value shows as an empty optional
// with the error filled in.
std::optional<sim::SimSettings> Read(const std::map<std::string, std::string>& settings,
                                     std::string& error) {
  return sim::ReadSimSettings(
      [&settings](const char* name) -> const char* {
        const auto found = settings.find(name);
        // An absent name answers null, while an entry with empty text answers a pointer to an
        // empty string, so both forms of "not set" can be tested. The pointer is into the map,
        // which outlives the call.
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

TEST(SimSettingsTest, TakesEachByteAsTheReportShowsIt) {
  std::string error;
  const auto settings = Read({{sim::kManufacturerSetting, "0xbf"},
                              {sim::kDeviceSetting, "0x2D"},
                              {sim::kStatusSetting, "0x00"}},
                             error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->manufacturerId, 0xBF);
  EXPECT_EQ(settings->deviceId, 0x2D);
  // An empty optional never equals a byte, so this also proves that a status of zero counts as
  // set.
  EXPECT_EQ(settings->fixedStatus, std::uint8_t{0x00});
}

struct ByteCase {
  const char* text;
  std::uint8_t value;
};

TEST(SimSettingsTest, ReadsHexadecimalDigitsAfter0x) {
  // The limit is on the value, not on the number of digits: "0x00ff" has four and still gives 255.
  const ByteCase cases[] = {
      {"0x0a", 10}, {"0XFF", 255}, {"0xbF", 0xBF}, {"0x00ff", 255}, {"0x0", 0}, {"0x45", 0x45},
  };
  for (const ByteCase& c : cases) {
    std::string error;
    const auto settings = Read({{sim::kStatusSetting, c.text}}, error);
    ASSERT_TRUE(settings) << '"' << c.text << "\": " << error;
    EXPECT_EQ(settings->fixedStatus, c.value) << '"' << c.text << '"';
  }
}

TEST(SimSettingsTest, RejectsWhatIsNotAByte) {
  // Several entries are texts that strtoul would accept, such as a leading blank or sign. The last
  // one is 2 to the power 64, which would wrap to 0 in a 64-bit sum without an overflow check.
  for (const char* bad : {"0",
                          "45",
                          "255",
                          "256",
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
  // One setting at a time is present but empty and the other two are absent; all three must keep
  // their defaults.
  for (const char* name : {sim::kManufacturerSetting, sim::kDeviceSetting, sim::kStatusSetting}) {
    std::string error;
    const auto settings = Read({{name, ""}}, error);
    ASSERT_TRUE(settings) << name << ": " << error;
    EXPECT_EQ(settings->manufacturerId, 0xDA) << name;
    EXPECT_EQ(settings->deviceId, 0x45) << name;
    EXPECT_FALSE(settings->fixedStatus) << name;
  }
}

// A byte written without its 0x is never taken for another: the line names
// the setting that means the byte those digits write.
TEST(SimSettingsTest, TheMessageQuotesTheValueOnOneLineAndNamesTheByteMeant) {
  // Digits without 0x are judged as hexadecimal: "45" fits a byte and gets the suggestion 0x45,
  // whereas "256" would be 0x256, too large, and gets the general message. Suggestions have two
  // upper-case digits, so "7" becomes 0x07. Control characters appear escaped.
  const std::pair<const char*, const char*> cases[] = {
      {"0x140",
       "QUORVIN_SIM_DEVICE_ID=\"0x140\" is not a byte value (0x00 to 0xFF, hexadecimal "
       "after 0x)"},
      {"1\n\x1b[2J",
       "QUORVIN_SIM_DEVICE_ID=\"1\\n\\x1b[2J\" is not a byte value (0x00 to 0xFF, "
       "hexadecimal after 0x)"},
      {"256",
       "QUORVIN_SIM_DEVICE_ID=\"256\" is not a byte value (0x00 to 0xFF, hexadecimal after "
       "0x)"},
      {"45",
       "QUORVIN_SIM_DEVICE_ID=\"45\" has no 0x; the simulator's bytes are hexadecimal, as "
       "the report shows them: set QUORVIN_SIM_DEVICE_ID=0x45"},
      {"2d",
       "QUORVIN_SIM_DEVICE_ID=\"2d\" has no 0x; the simulator's bytes are hexadecimal, as "
       "the report shows them: set QUORVIN_SIM_DEVICE_ID=0x2D"},
      {"7",
       "QUORVIN_SIM_DEVICE_ID=\"7\" has no 0x; the simulator's bytes are hexadecimal, as "
       "the report shows them: set QUORVIN_SIM_DEVICE_ID=0x07"},
  };
  for (const auto& [value, line] : cases) {
    std::string error;
    EXPECT_FALSE(Read({{sim::kDeviceSetting, value}}, error)) << value;
    EXPECT_EQ(error, line);
  }
}

}  // namespace
