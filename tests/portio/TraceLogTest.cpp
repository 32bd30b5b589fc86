/*
 * Checks the text of single trace lines and the order in which a trace log gives its accesses
 * back. The log test appends numbered accesses, walks them with ForEach and compares the numbers,
 * so a lost, repeated or reordered access shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TraceLine.h"
#include "TraceLog.h"

namespace {

using portio::PortAccess;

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
  EXPECT_EQ(Line({kEarliest, false, 0x0001, 0x0A}), "-9223372036854775808 in 0001 0A\n");
}

TEST(TraceLog, KeepsEveryAccessInOrderAcrossItsBlocks) {
  portio::TraceLog log;
  EXPECT_TRUE(log.Empty());
  // Enough for several blocks, with the last one partly filled.
  constexpr std::int64_t kAccesses = 3 * 4096 + 17;
  for (std::int64_t i = 0; i < kAccesses; ++i) {
    // Every field follows from the number: 300 gives a read at port 0x012C with data 0x2C. The
    // last number, 12304, fits in 16 bits, so no two accesses share a port.
    log.Append({i, (i & 1) != 0, static_cast<std::uint16_t>(i), static_cast<std::uint8_t>(i)});
  }
  std::vector<std::int64_t> seen;
  log.ForEach([&](const PortAccess& access) {
    EXPECT_EQ(access.port, static_cast<std::uint16_t>(access.nanoseconds));
    seen.push_back(access.nanoseconds);
  });
  // A wrong count must end the test here, since the loop below indexes seen up to kAccesses.
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kAccesses));
  for (std::int64_t i = 0; i < kAccesses; ++i) {
    ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
  }
  EXPECT_FALSE(log.Empty());
}

}  // namespace
