// SPDX-License-Identifier: MIT
//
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
#include "trace/Wiring.h"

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
  const trace::CheckResult run = trace::CheckCompleteRun({}, 0);
  EXPECT_FALSE(run.matches);
  EXPECT_EQ(run.message.rfind("the trace ends here; expected chip access on (bring-up", 0), 0U)
      << run.message;
}

}  // namespace

/// Two write cycles (0xAA to 0x5555, 0x90 to 0x5555) and two read cycles
/// (at 0 and 1) as the tool makes them, one access a line: each cycle begins
/// with the control write that clears parallel mode; a shift ends with the
/// write that lowers its clock after the last bit, a read with the fall of its
/// last read clock pulse.
struct FourCycles {
  std::vector<std::string> lines = {"out 037A 0D"};

  FourCycles() {
    Write(0x5555, 0xAA);
    Write(0x5555, 0x90);
    Read(0);
    Read(1);
  }

  /// The trace, 10 ns apart, with a pause of 20 µs before access
  /// `pauseBefore` (none where it is 0).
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
  /// The data register as the last access left it.
  unsigned int data = 0;
  unsigned int control = 0x0D;

  void Data(unsigned int value) {
    data = value;
    char text[32];
    std::snprintf(text, sizeof text, "out 0378 %02X", value & 0xFFU);
    lines.emplace_back(text);
  }

  void Control(unsigned int value) {
    control = value;
    char text[32];
    std::snprintf(text, sizeof text, "out 037A %02X", value & 0xFFU);
    lines.emplace_back(text);
  }

  void Shift(std::uint32_t address) {
    Control(control & ~trace::kParallelMode);
    for (int bit = trace::kAddressBits - 1; bit >= 0; --bit) {
      const unsigned int level = ((address >> bit) & 1U) != 0 ? trace::kAddressData : 0U;
      Data((data & ~trace::kAddressData) | level);
      Data(data & ~trace::kAddressClock);
      Data(data | trace::kAddressClock);
    }
    Data(data & ~(trace::kAddressClock | trace::kAddressData));
  }

  void Write(std::uint32_t address, unsigned int value) {
    Shift(address);
    Control(control | trace::kParallelMode);
    Data(value);
    Control(control | trace::kWriteStrobe);
    Control(control & ~trace::kWriteStrobe);
    Control(control & ~trace::kParallelMode);
  }

  void Read(std::uint32_t address) {
    Shift(address);
    Control(control & ~trace::kParallelMode);
    Data(data | trace::kAddressData);
    Data(data | trace::kReadClock);
    Data(data & ~trace::kReadClock);
    Data(data & ~trace::kAddressData);
    for (int sample = 0; sample < 8; ++sample) {
      lines.emplace_back("in 0379 87");
      Data(data | trace::kReadClock);
      Data(data & ~trace::kReadClock);
    }
  }
};

// A pause anywhere (the scheduler taking the processor among the first
// accesses of a cycle, before its shift clocks a bit, or in the middle of a
// shift, a strobe or a read-back) moves none of the accesses from one
// operation or cycle to another.
TEST(Cycles, KeepTheirAccessesAcrossAPauseAnywhere) {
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
  const FourCycles cycles;
  const std::vector<std::string> expected = spans(cycles.Trace(0));
  EXPECT_EQ(expected, (std::vector<std::string>{
                          "chip access on 0..0",
                          "  operation 0 0..0",
                          "write 0x05555 <- 0xAA 1..79",
                          "  operation 2 1..74",
                          "  operation 4 75..79",
                          "write 0x05555 <- 0x90 80..158",
                          "  operation 2 80..153",
                          "  operation 4 154..158",
                          "read 0x00000 -> 0xFF 159..261",
                          "  operation 2 159..232",
                          "  operation 3 233..261",
                          "read 0x00001 -> 0xFF 262..364",
                          "  operation 2 262..335",
                          "  operation 3 336..364",
                      }));
  for (std::size_t pause = 1; pause < cycles.lines.size(); ++pause) {
    EXPECT_EQ(spans(cycles.Trace(pause)), expected) << "pause before access " << pause;
  }
}
