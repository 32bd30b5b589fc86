// SPDX-License-Identifier: MIT
//
// Digits read as a number: how many there are, and whether the number fits,
// told apart, so that a reader can say which is wrong.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "text/Digits.h"

namespace {

constexpr std::uint64_t kLargest64 = UINT64_MAX;

struct LeadingCase {
  const char* text;
  int base;
  std::uint64_t largest;
  std::uint64_t value;
  std::size_t digits;
  bool tooLarge;
};

TEST(Digits, ReadsTheLeadingDigitsAndTellsANumberTooLarge) {
  const LeadingCase cases[] = {
      {"123 out", 10, kLargest64, 123, 3, false},
      {"0010", 10, kLargest64, 10, 4, false},  // decimal, not octal
      {"fF", 16, 0xFF, 0xFF, 2, false},
      {"0x1F", 16, kLargest64, 0, 1, false},  // no prefix taken
      {"", 10, kLargest64, 0, 0, false},
      {"-1", 10, kLargest64, 0, 0, false},
      {"+1", 10, kLargest64, 0, 0, false},
      {" 1", 10, kLargest64, 0, 0, false},
      {"256", 10, 255, 0, 3, true},
      {"18446744073709551615", 10, kLargest64, kLargest64, 20, false},
      // Past 64 bits: every digit is still counted.
      {"18446744073709551616 in", 10, kLargest64, 0, 20, true},
      {"99999999999999999999999999999999", 10, kLargest64, 0, 32, true},
  };
  for (const LeadingCase& c : cases) {
    SCOPED_TRACE(c.text);
    const text::LeadingNumber number = text::ReadLeadingNumber(c.text, c.base, c.largest);
    EXPECT_EQ(number.value, c.value);
    EXPECT_EQ(number.digits, c.digits);
    EXPECT_EQ(number.tooLarge, c.tooLarge);
  }
}

TEST(Digits, ANumberIsItsDigitsAndNothingElse) {
  EXPECT_EQ(text::ReadNumber("255", 10, 255), std::optional<std::uint64_t>(255));
  EXPECT_EQ(text::ReadNumber("D010", 16, 0xFFFD), std::optional<std::uint64_t>(0xD010));
  for (const char* bad : {"", "256", "12 ", "1.0", "0x10"}) {
    EXPECT_EQ(text::ReadNumber(bad, 10, 255), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
