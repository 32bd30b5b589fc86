// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "trace/TraceReader.h"

namespace {

using trace::ParseTrace;
using trace::TraceReading;

TEST(TraceReader, ReadsEachLineAsOneAccess) {
  const TraceReading good =
      ParseTrace("-20 out 037A 0B\n5365593601400 out 0378 FF\n5365593601400 in 0379 c7\n");
  ASSERT_TRUE(good.Ok()) << good.error;
  ASSERT_EQ(good.accesses.size(), 3U);
  EXPECT_EQ(good.accesses[0].nanoseconds, -20);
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
  const TraceReading low = ParseTrace(
      "-9223372036854775808 out 0378 00\n-4611686018427387904 out 0378 01\n");
  ASSERT_TRUE(low.Ok()) << low.error;
  EXPECT_EQ(low.accesses[0].nanoseconds, INT64_MIN);
  EXPECT_EQ(low.accesses[1].nanoseconds, INT64_MIN / 2);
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
        MalformedCase{"TruncatedLine", kGood + "300 out 037", 3, "cut short"},
        MalformedCase{"TruncatedFields", kGood + "300 out 037\n", 3, "port is not four"},
        MalformedCase{"NoValue", kGood + "300 out 037A\n", 3, "value is not two"},
        MalformedCase{"OnlyATimestamp", "300\n", 1, "truncated after the timestamp"},
        MalformedCase{"NoLineEnd", kGood + "300 out 037A 09", 3, "no line end"},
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
        MalformedCase{"TimestampOverflows", "9223372036854775808 out 0378 00\n", 1, "no timestamp"},
        MalformedCase{"TimestampFarTooLong", "99999999999999999999 out 0378 00\n", 1,
                      "no timestamp"},
        MalformedCase{"HexTimestamp", "0x10 out 0378 00\n", 1, "truncated after the timestamp"},
        MalformedCase{"EmptyLine", kGood + "\n", 3, "no timestamp"},
        // Times since the first access would overflow 64 bits: the VCD's
        // would go negative and a 15 ms wait would vanish.
        MalformedCase{"TimestampsSpanTheWholeRange",
                      "-9223372036854775808 out 0378 00\n9223372036854775807 out 0378 01\n", 2,
                      "timestamp 9223372036854775807 is more than 2^62 ns after "
                      "-9223372036854775808 on line 1"},
        MalformedCase{"SpanOneBeyondTheLongest",
                      "-1 out 0378 00\n0 out 0378 01\n4611686018427387904 out 0378 00\n", 3,
                      "more than 2^62 ns"}),
    testing_support::CaseName());

TEST(TraceReader, AFileThatCannotBeOpenedIsNamed) {
  const TraceReading reading = trace::ReadTraceFile("/nonexistent/quorvin.trace");
  ASSERT_FALSE(reading.Ok());
  EXPECT_NE(reading.error.find("/nonexistent/quorvin.trace"), std::string::npos) << reading.error;
}

}  // namespace
