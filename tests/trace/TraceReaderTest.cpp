// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "NamedCase.h"
#include "text/TraceLine.h"
#include "trace/TraceReader.h"

namespace {

using trace::ParseTrace;
using trace::TraceReading;

TEST(TraceReader, ReadsEachLineAsOneAccess) {
  const TraceReading good =
      ParseTrace("20 out 037A 0B\n5365593601400 out 0378 FF\n5365593601400 in 0379 c7\n");
  ASSERT_TRUE(good.Ok()) << good.error;
  ASSERT_EQ(good.accesses.size(), 3U);
  EXPECT_EQ(good.accesses[0].nanoseconds, 20);
  EXPECT_TRUE(good.accesses[0].isWrite);
  EXPECT_EQ(good.accesses[0].port, 0x37A);
  EXPECT_EQ(good.accesses[0].value, 0x0B);
  EXPECT_EQ(good.accesses[1].value, 0xFF);
  EXPECT_EQ(good.accesses[2].nanoseconds, 5365593601400);
  EXPECT_FALSE(good.accesses[2].isWrite);
  EXPECT_EQ(good.accesses[2].port, 0x379);
  EXPECT_EQ(good.accesses[2].value, 0xC7) << "lower-case digits read too";
  EXPECT_EQ(good.accesses[2].line, 3U);
}

TEST(TraceReader, AnEmptyTraceHasNoAccesses) {
  const TraceReading reading = ParseTrace("");
  EXPECT_TRUE(reading.Ok());
  EXPECT_TRUE(reading.accesses.empty());
}

// Either end of the range, and a span of 2^62 ns between the first access
// and the last; a longer one is refused in the table below.
TEST(TraceReader, TakesTimestampsAtBothEndsOfTheRange) {
  const TraceReading low = ParseTrace("0 out 0378 00\n4611686018427387904 out 0378 01\n");
  ASSERT_TRUE(low.Ok()) << low.error;
  EXPECT_EQ(low.accesses[0].nanoseconds, 0);
  EXPECT_EQ(low.accesses[1].nanoseconds, INT64_MAX / 2 + 1);
  const TraceReading high =
      ParseTrace("4611686018427387903 out 0378 00\n9223372036854775807 out 0378 01\n");
  ASSERT_TRUE(high.Ok()) << high.error;
  EXPECT_EQ(high.accesses[1].nanoseconds, INT64_MAX);
}

struct MalformedCase : testing_support::NamedCase {
  std::string text;
  std::size_t line;
  const char* saying;
};

class MalformedTraceTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTraceTest, NamesTheLineAndWhatIsWrong) {
  const MalformedCase& c = GetParam();
  const TraceReading reading = ParseTrace(c.text);
  ASSERT_FALSE(reading.Ok());
  EXPECT_EQ(reading.errorLine, c.line);
  EXPECT_EQ(reading.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0U) << reading.error;
  EXPECT_NE(reading.error.find(c.saying), std::string::npos) << reading.error;
  EXPECT_EQ(reading.error.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(reading.accesses.size(), c.line - 1) << "the lines before it are kept";
}

const std::string kGood = "100 out 0378 00\n200 in 0379 87\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedTraceTest,
    ::testing::Values(
        MalformedCase{"TruncatedFields", kGood + "300 out 037\n", 3, "port is not four"},
        MalformedCase{"NoValue", kGood + "300 out 037A\n", 3, "value is not two"},
        MalformedCase{"OnlyATimestamp", "300\n", 1, "truncated after the timestamp"},
        MalformedCase{"TimestampGoesBack", kGood + "199 out 0378 01\n", 3,
                      "timestamp 199 is earlier than 200 on line 2"},
        MalformedCase{"UnknownPort", kGood + "300 out 03BC 00\n", 3, "port 0x03BC is none"},
        MalformedCase{"PortBeyondTheRegisters", kGood + "300 out 037B 00\n", 3, "0x037B"},
        MalformedCase{"BinaryFile",
                      std::string("\x7f"
                                  "ELF\x02\x01\x01\0\0\0\n",
                                  11),
                      1, "byte 0x7F is not text"},
        MalformedCase{"NulInALine", kGood + std::string("300 out 0378 0\0\n", 16), 3, "byte 0x00"},
        MalformedCase{"CarriageReturn", "100 out 0378 00\r\n", 1, "CR LF"},
        MalformedCase{"UnknownDirection", "100 put 0378 00\n", 1, "neither \"out\" nor \"in\""},
        MalformedCase{"ValueTooWide", "100 out 0378 1FF\n", 1, "text after the value"},
        MalformedCase{"TwoBlanks", "100  out 0378 00\n", 1, "neither"},
        MalformedCase{"NoTimestamp", "out 0378 00\n", 1, "no timestamp"},
        // A count past 64 bits is a timestamp all the same, one out of range.
        MalformedCase{"TimestampOverflows", "9223372036854775808 out 0378 00\n", 1,
                      "the timestamp 9223372036854775808 is out of range: a trace counts "
                      "nanoseconds up to 9223372036854775807"},
        MalformedCase{"TwentyDigitTimestamp", "99999999999999999999 in 0378 00\n", 1,
                      "the timestamp 99999999999999999999 is out of range"},
        MalformedCase{"TimestampFarTooLong", "99999999999999999999 out 0378 00\n", 1,
                      "the timestamp 99999999999999999999 is out of range"},
        MalformedCase{"HexTimestamp", "0x10 out 0378 00\n", 1, "truncated after the timestamp"},
        MalformedCase{"EmptyLine", kGood + "\n", 3, "no timestamp"},
        // Times since the first access would overflow 64 bits: the VCD's
        // would go negative and a 15 ms wait would vanish.
        MalformedCase{"TimestampsSpanTheWholeRange",
                      "0 out 0378 00\n9223372036854775807 out 0378 01\n", 2,
                      "timestamp 9223372036854775807 is more than 2^62 ns after 0 on line 1"},
        MalformedCase{"SpanOneBeyondTheLongest",
                      "0 out 0378 00\n1 out 0378 01\n4611686018427387905 out 0378 00\n", 3,
                      "more than 2^62 ns"},
        MalformedCase{"NegativeTimestamp", kGood + "-300 out 0378 00\n", 3,
                      "the timestamp is negative"},
        MalformedCase{"NegativeFirstTimestamp", "-9223372036854775808 out 0378 00\n", 1,
                      "the timestamp is negative"},
        // One character more than the longest line: its timestamp has 20
        // digits, though every one of them is 0.
        MalformedCase{"LongerThanAnyTraceLine", "00000000000000000000 out 0378 00\n", 1,
                      "longer than any trace line (31 characters)"},
        MalformedCase{"LongTextAfterALine", kGood + "300 out 0378 00 and then some more\n", 3,
                      "text after the value"},
        // A last line without its line end is the start of a trace line or
        // no trace line at all.
        MalformedCase{"CutLineThatIsNone", kGood + "300 out 0378 0G", 3, "value is not two"},
        MalformedCase{"CutLineOnAWrongPort", kGood + "300 in 03BC", 3, "port 0x03BC is none"},
        MalformedCase{"CutLineOfADirection", kGood + "300 ot", 3, "neither"},
        MalformedCase{"CutLineOfZeros", kGood + std::string(40, '0'), 3,
                      "longer than any trace line"},
        // Digits on and on: no timestamp ends within the longest line.
        MalformedCase{"MegabyteLineOfDigits", kGood + std::string(1 << 20, '7') + "\n", 3,
                      "longer than any trace line (31 characters)"}),
    testing_support::CaseName());

// A last line without its line end, as a full disk or a size limit leaves
// it: the lines before it are the trace, and the cut is named.
TEST(TraceReader, ReadsUpToALastLineCutShort) {
  for (const std::string cut : {"3", "300", "300 ", "300 o", "300 in", "300 out 037",
                                "300 out 037A ", "300 out 037A 0", "300 out 037A 09",
                                // As long as a trace line may be.
                                "1000000000000000000 out 037A 09"}) {
    SCOPED_TRACE(cut);
    const TraceReading reading = ParseTrace(kGood + cut);
    ASSERT_TRUE(reading.Ok()) << reading.error;
    EXPECT_EQ(reading.cutLine, 3U);
    EXPECT_EQ(reading.accesses.size(), 2U);
  }
  EXPECT_EQ(ParseTrace(kGood).cutLine, 0U);
}

/// Standard input that never ends: `pattern` over and over. Counts what it
/// gave.
class EndlessInput : public std::streambuf {
 public:
  explicit EndlessInput(std::string repeated) : pattern(std::move(repeated)) {
    while (block.size() < 4096) {
      block += pattern;
    }
  }
  std::size_t given = 0;

 protected:
  int_type underflow() override {
    given += block.size();
    setg(block.data(), block.data(), block.data() + block.size());
    return traits_type::to_int_type(block[0]);
  }

 private:
  std::string pattern;
  std::string block;
};

// A stream that is no trace ends the reading at its first bad line, with
// no more of it read than a block: memory stays bounded whatever comes, and
// the most lines a trace may have bound the endless stream of good lines.
TEST(TraceReader, ReadsAStreamNoFurtherThanItsFirstBadLine) {
  const struct {
    std::string pattern;
    std::size_t line;
    const char* saying;
  } streams[] = {
      {"y\n", 1, "no timestamp"},
      {std::string(1, '\0'), 1, "byte 0x00 is not text"},
      {"0", 1, "longer than any trace line"},
      {"9", 1, "longer than any trace line"},
      {"0 out 0378 00\n", trace::kMostTraceLines + 1, "at most 2097152 lines"},
  };
  for (const auto& stream : streams) {
    SCOPED_TRACE(stream.saying);
    EndlessInput endless(stream.pattern);
    std::istream in(&endless);
    const TraceReading reading = trace::ReadTrace(in);
    EXPECT_EQ(reading.errorLine, stream.line);
    EXPECT_NE(reading.error.find(stream.saying), std::string::npos) << reading.error;
    EXPECT_LE(endless.given, stream.line * stream.pattern.size() + 128 * 1024);
  }
}

// A stream read a block at a time is the same trace as its text: lines
// across the blocks' edges, and a cut last line.
TEST(TraceReader, AStreamReadsAsItsText) {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += std::to_string(1000 + i) + (i % 3 == 0 ? " in 0379 C7\n" : " out 037A 04\n");
  }
  text += "99999 out 03";
  std::istringstream in(text);
  const TraceReading streamed = trace::ReadTrace(in);
  const TraceReading parsed = ParseTrace(text);
  ASSERT_TRUE(streamed.Ok()) << streamed.error;
  EXPECT_EQ(streamed.cutLine, 20001U);
  ASSERT_EQ(streamed.accesses.size(), parsed.accesses.size());
  for (std::size_t i = 0; i < parsed.accesses.size(); ++i) {
    ASSERT_EQ(streamed.accesses[i].nanoseconds, parsed.accesses[i].nanoseconds) << i;
    ASSERT_EQ(streamed.accesses[i].line, i + 1);
  }
}

// The longest line, 31 characters, whose LF is the first byte of the next
// block: the block ends in as much of a line as any line may be, and the
// reading goes on.
TEST(TraceReader, TakesTheLongestLineAcrossABlocksEdge) {
  constexpr std::size_t kBlock = 64 * 1024;
  const std::string longest = "1000000000000000000 out 0378 00";
  ASSERT_EQ(longest.size(), text::kLongestTraceLine);
  // Lines of 14 bytes, "1 out 0378 00" and its LF, and two longer ones
  // ("001 out ...") that leave just room for the longest before the edge.
  std::string text;
  const auto fill = [&text](std::size_t bytes) {
    text += std::string(bytes - 14, '0') + "1 out 0378 00\n";
  };
  while (kBlock - longest.size() - text.size() > 45) {
    fill(14);
  }
  const std::size_t left = kBlock - longest.size() - text.size();
  fill(left / 2);
  fill(left - left / 2);
  ASSERT_EQ(text.size() + longest.size(), kBlock);
  text += longest + "\n" + "1000000000000000001 in 0379 87\n";
  std::istringstream in(text);
  const TraceReading reading = trace::ReadTrace(in);
  ASSERT_TRUE(reading.Ok()) << reading.error;
  ASSERT_GE(reading.accesses.size(), 2U);
  EXPECT_EQ(reading.accesses[reading.accesses.size() - 2].nanoseconds, 1000000000000000000);
  EXPECT_EQ(reading.accesses.back().nanoseconds, 1000000000000000001);
  EXPECT_EQ(reading.cutLine, 0U);
}

}  // namespace
