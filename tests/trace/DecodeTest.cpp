// Traffic that is not a complete cycle, decoded: what each piece is called,
// and that --accesses shows every access exactly once, in order.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "trace/BusCycles.h"
#include "trace/Commands.h"
#include "trace/DecodedText.h"
#include "trace/RunCheck.h"
#include "trace/TraceReader.h"

namespace {

/// A trace of `accesses` ("out 0378 02"), 10 ns apart.
std::vector<trace::PortAccess> Traffic(const std::vector<std::string>& accesses) {
  std::string text;
  for (std::size_t i = 0; i < accesses.size(); ++i) {
    text += std::to_string(1000 + 10 * i) + " " + accesses[i] + "\n";
  }
  const trace::TraceReading reading = trace::ParseTrace(text);
  EXPECT_TRUE(reading.Ok()) << reading.error;
  return reading.accesses;
}

struct OddCase {
  const char* name;
  std::vector<std::string> accesses;
  std::vector<std::string> cycles;
};

std::ostream& operator<<(std::ostream& out, const OddCase& c) { return out << c.name; }

class OddTrafficTest : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddTrafficTest, IsNamedAndEveryAccessShowsOnce) {
  const OddCase& c = GetParam();
  const std::vector<trace::PortAccess> accesses = Traffic(c.accesses);
  std::vector<std::string> cycles;
  for (const trace::BusCycle& cycle : trace::Decode(accesses).cycles) {
    cycles.push_back(cycle.Text());
  }
  EXPECT_EQ(cycles, c.cycles);

  std::ostringstream out;
  trace::WriteDecoded(accesses, trace::DecodeOptions{false, true}, out);
  const std::regex access(R"(.*line +(\d+)  +(?:out|in) 0[0-9A-F]{3} [0-9A-F]{2})");
  std::vector<std::size_t> shown;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, access)) {
      shown.push_back(std::stoul(match[1]));
    }
  }
  std::vector<std::size_t> every;
  for (std::size_t i = 1; i <= accesses.size(); ++i) {
    every.push_back(i);
  }
  EXPECT_EQ(shown, every) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Traffic, OddTrafficTest,
    ::testing::Values(
        OddCase{"ReadBackCutShortByTheEnd",
                {"out 0378 02", "out 0378 06", "out 0378 00", "in 0379 87", "out 0378 04",
                 "out 0378 00", "in 0379 C7"},
                {"read-back 0x80, samples 87 C7 (2 of 8)"}},
        OddCase{"ReadBackCutShortByChipAccess",
                {"out 037A 00", "out 0378 02", "out 0378 06", "in 0379 87", "out 037A 04"},
                {"chip access on", "read-back 0x80, samples 87 (1 of 8)"}},
        OddCase{"ParallelModeWithoutAStrobe",
                {"out 037A 01", "out 037A 03", "out 0378 5A", "out 037A 01"},
                {"parallel mode without a strobe"}},
        OddCase{"AShortShiftThenAWrite",
                {"out 0378 02", "out 0378 03", "out 0378 00", "out 0378 01", "out 037A 0B",
                 "out 0378 A5", "out 037A 03", "out 037A 01"},
                {"shift 0x000002 (2 bits)", "parallel byte 0xA5, strobe 0.020 us"}},
        OddCase{"AnAddressClockDuringARead",
                {"out 0378 02", "out 0378 06", "in 0379 87", "out 0378 01", "out 0378 00"},
                {"shift 0x000000 (1 bit)", "read-back 0x80, samples 87 (1 of 8)"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Waits, AreTheGapsOfFiveMicrosecondsOrMore) {
  const trace::TraceReading reading = trace::ParseTrace(
      "0 out 0378 00\n4999 out 0378 01\n9999 out 0378 00\n9999 out 0378 01\n"
      "30009999 out 0378 00\n");
  ASSERT_TRUE(reading.Ok());
  std::vector<std::pair<std::size_t, std::int64_t>> waits;
  for (const trace::Wait& wait : trace::FindWaits(reading.accesses)) {
    waits.emplace_back(wait.afterAccess, wait.nanoseconds);
  }
  EXPECT_EQ(waits, (std::vector<std::pair<std::size_t, std::int64_t>>{{1, 5000}, {3, 30000000}}));
}

TEST(RunCheck, AnEmptyTraceIsNoRun) {
  EXPECT_EQ(trace::CheckCounts({}).message, "the trace is empty");
  const trace::CheckResult run = trace::CheckCompleteRun({}, 0);
  EXPECT_FALSE(run.matches);
  EXPECT_EQ(run.message.rfind("the trace ends here; expected chip access on (bring-up", 0), 0U)
      << run.message;
}

}  // namespace
