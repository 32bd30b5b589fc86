// Traffic that is not a complete cycle, decoded: what each piece is called,
// and that --accesses shows every access exactly once, in order.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "NamedCase.h"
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

struct OddCase : testing_support::NamedCase {
  std::vector<std::string> accesses;
  std::vector<std::string> cycles;
};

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
        // The new address ends the read-back, which comes first.
        OddCase{"AnAddressClockDuringARead",
                {"out 0378 02", "out 0378 06", "in 0379 87", "out 0378 01", "out 0378 00"},
                {"read-back 0x80, samples 87 (1 of 8)", "shift 0x000000 (1 bit)"}}),
    testing_support::CaseName());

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

/// A write cycle (0xAA to 0x5555) and a read cycle (at 0) as the tool makes
/// them, one access a line.
struct TwoCycles {
  std::vector<std::string> lines = {"out 037A 0D"};
  /// The lines that come after an operation's own first access and up to its
  /// last: after the first address clock edge of a shift, parallel mode
  /// rising, the read-back's load pulse.
  std::vector<std::size_t> withinOperations;

  TwoCycles() {
    Shift(0x5555);
    Add({"out 037A 0F"});
    Add({"out 0378 AA", "out 037A 07", "out 037A 05"}, true);
    Shift(0);
    Add({"out 0378 02", "out 0378 06"});
    Add({"out 0378 02", "out 0378 00"}, true);
    for (int sample = 0; sample < 8; ++sample) {
      Add({"in 0379 87", "out 0378 04", "out 0378 00"}, true);
    }
  }

  /// The trace, 10 ns apart, with a pause of 20 µs before line `pauseBefore`
  /// (none where it is 0).
  std::vector<trace::PortAccess> Trace(std::size_t pauseBefore) const {
    std::string text;
    std::int64_t nanoseconds = 1000;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      nanoseconds += i == pauseBefore ? 20000 : 10;
      text += std::to_string(nanoseconds) + " " + lines[i] + "\n";
    }
    const trace::TraceReading reading = trace::ParseTrace(text);
    EXPECT_TRUE(reading.Ok()) << reading.error;
    return reading.accesses;
  }

 private:
  void Add(std::initializer_list<const char*> more, bool within = false) {
    for (const char* line : more) {
      if (within) {
        withinOperations.push_back(lines.size());
      }
      lines.push_back(line);
    }
  }

  void Shift(std::uint32_t address) {
    for (int bit = trace::kAddressBits - 1; bit >= 0; --bit) {
      const unsigned int level = (address >> bit) & 1U;
      char data[16];
      std::snprintf(data, sizeof data, "out 0378 %02X", level << 1);
      Add({data}, bit != trace::kAddressBits - 1);
      std::snprintf(data, sizeof data, "out 0378 %02X", (level << 1) | 1U);
      Add({data}, bit != trace::kAddressBits - 1);
    }
    Add({"out 0378 00"});
  }
};

// A pause inside an operation (the scheduler taking the processor in the
// middle of an address shift, a strobe or a read-back) is a wait within it:
// it moves none of its accesses to the operation before, nor any cycle's.
TEST(Cycles, KeepTheirAccessesAcrossAPauseWithinThem) {
  // Each cycle, and each operation under it, with the accesses it spans.
  const auto spans = [](const std::vector<trace::PortAccess>& accesses) {
    const trace::DecodedTrace decoded = trace::Decode(accesses);
    std::vector<std::string> shown;
    for (const trace::BusCycle& cycle : decoded.cycles) {
      shown.push_back(cycle.Text() + " " + std::to_string(cycle.firstAccess) + ".." +
                      std::to_string(cycle.lastAccess));
      for (std::size_t o = cycle.firstOperation; o <= cycle.lastOperation; ++o) {
        const trace::Operation& operation = decoded.operations[o];
        // Its kind, not its text, which shows how long the strobe was high.
        shown.push_back("  operation " + std::to_string(static_cast<int>(operation.kind)) + " " +
                        std::to_string(operation.firstAccess) + ".." +
                        std::to_string(operation.lastAccess));
      }
    }
    return shown;
  };
  const TwoCycles cycles;
  const std::vector<std::string> expected = spans(cycles.Trace(0));
  EXPECT_EQ(expected, (std::vector<std::string>{
                          "chip access on 0..0",
                          "  operation 0 0..0",
                          "write 0x05555 <- 0xAA 1..53",
                          "  operation 2 1..48",
                          "  operation 4 49..53",
                          "read 0x00000 -> 0xFF 54..129",
                          "  operation 2 54..101",
                          "  operation 3 102..129",
                      }));
  for (std::size_t pause : cycles.withinOperations) {
    EXPECT_EQ(spans(cycles.Trace(pause)), expected) << "pause before access " << pause;
  }
}
