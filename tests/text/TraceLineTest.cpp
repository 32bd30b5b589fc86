// SPDX-License-Identifier: MIT
//
// The trace line as the port libraries write it and the trace library reads
// it: one format, so that every line written reads back as its access.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "text/TraceLine.h"

namespace {

using text::TraceRecord;

constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();

std::string Line(const TraceRecord& access) {
  char line[text::kTraceLineRoom];
  return std::string(line, text::FormatTraceLine(access, line));
}

TEST(TraceLine, ReadsAsTheTraceFormat) {
  constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(Line({5365593601400, true, 0x378, 0x00}), "5365593601400 out 0378 00\n");
  EXPECT_EQ(Line({0, false, 0x379, 0xC7}), "0 in 0379 C7\n");
  EXPECT_EQ(Line({kLatest, true, 0xFFFF, 0xFF}), "9223372036854775807 out FFFF FF\n");
  EXPECT_EQ(Line({kEarliest, false, 0x0001, 0x0A}), "-9223372036854775808 in 0001 0A\n");
}

// Every line written reads back as the access it was written for, the
// longest among them, which is exactly as long as a reader takes a line to be.
TEST(TraceLine, EveryLineWrittenReadsBackAsItsAccess) {
  const TraceRecord accesses[] = {
      {0, false, 0x0000, 0x00},
      {1, true, 0x0378, 0x0B},
      {5365593601400, false, 0x379, 0xC7},
      {kLatest - 1, true, 0x37A, 0x04},
      {kLatest, true, 0xFFFF, 0xFF},
  };
  std::size_t longest = 0;
  for (const TraceRecord& written : accesses) {
    const std::string line = Line(written);
    SCOPED_TRACE(line);
    ASSERT_EQ(line.back(), '\n');
    const std::string_view withoutEnd(line.data(), line.size() - 1);
    longest = std::max(longest, withoutEnd.size());
    TraceRecord read;
    EXPECT_EQ(text::ParseTraceLine(withoutEnd, false, read), "");
    EXPECT_EQ(read.nanoseconds, written.nanoseconds);
    EXPECT_EQ(read.isWrite, written.isWrite);
    EXPECT_EQ(read.port, written.port);
    EXPECT_EQ(read.value, written.value);
  }
  EXPECT_EQ(longest, text::kLongestTraceLine);
}

}  // namespace
