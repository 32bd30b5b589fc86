// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "portio/common/TraceLine.h"

namespace {

using portio::PortAccess;

// The string takes its length from the count FormatTraceLine returns, so the buffer needs no
// terminating null.
std::string Line(const PortAccess& access) {
  char line[portio::kMaxTraceLine];
  return std::string(line, portio::FormatTraceLine(access, line));
}

TEST(TraceLine, ReadsAsTheTraceFormat) {
  constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(Line({5365593601400, true, 0x378, 0x00}), "5365593601400 out 0378 00\n");
  EXPECT_EQ(Line({0, false, 0x379, 0xC7}), "0 in 0379 C7\n");
  EXPECT_EQ(Line({kLatest, true, 0xFFFF, 0xFF}), "9223372036854775807 out FFFF FF\n");
  // The lowest time is the widest, 20 characters with its sign, and the small port and data still
  // fill four and two hex digits.
  EXPECT_EQ(Line({kEarliest, false, 0x0001, 0x0A}), "-9223372036854775808 in 0001 0A\n");
}

}  // namespace
