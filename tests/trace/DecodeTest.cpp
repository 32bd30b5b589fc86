// SPDX-License-Identifier: MIT
//
// Traffic that is not a complete cycle, decoded: what each piece is called,
// and that --accesses shows every access exactly once, in order. And a
// complete run made in-process, decoded as a reader follows it: lines in
// time order, a pause the scheduler put within a cycle shown under that
// cycle, the driver's own waits at the left, and each text once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessRun.h"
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

namespace {

using Accesses = std::vector<trace::PortAccess>;

/// One line of the decoded text: "   15068.203 us  line     13    cycle 7: ...".
struct DecodedLine {
  double microseconds = 0;
  std::size_t traceLine = 0;
  std::size_t depth = 0;
  std::string text;
};

std::vector<DecodedLine> Decoded(const Accesses& traffic, trace::DecodeOptions options) {
  std::ostringstream out;
  trace::WriteDecoded(traffic, options, out);
  std::vector<DecodedLine> decoded;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const std::size_t mark = line.find(" us  line ");
    const std::size_t text = line.find_first_not_of(' ', mark + 18);
    if (mark == std::string::npos || text == std::string::npos) {
      ADD_FAILURE() << "not a line of decode: " << line;
      continue;
    }
    decoded.push_back({std::stod(line.substr(0, mark)), std::stoul(line.substr(mark + 10)),
                       (text - mark - 18) / 2, line.substr(text)});
  }
  return decoded;
}

/// Each way decode shows a run: alone, with the operations, with every access.
const trace::DecodeOptions kEveryView[] = {{false, false}, {true, false}, {false, true}};

std::size_t Find(const std::vector<DecodedLine>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.rfind(start, 0) == 0) {
      return i;
    }
  }
  ADD_FAILURE() << "no line begins with " << start;
  return 0;
}

/// `run` with the gap after each of the trace lines `after` made a pause of
/// exactly `pause` ns, the accesses after it moved with it.
Accesses WithPauses(Accesses run, std::initializer_list<std::size_t> after, std::int64_t pause) {
  for (const std::size_t line : after) {
    const std::int64_t moved = run[line - 1].nanoseconds + pause - run[line].nanoseconds;
    for (std::size_t i = line; i < run.size(); ++i) {
      run[i].nanoseconds += moved;
    }
  }
  return run;
}

// A pause of 12.870 us after trace line 40, in the middle of the address
// shift of the first write (cycle 7, lines 13 to 91), and one after line
// 570, among the samples of the first read (cycle 13): each under its cycle,
// in time order, and no wait.
TEST(DecodedRun, APauseWithinACycleStandsUnderItInTimeOrder) {
  const Accesses paused = WithPauses(testing_support::CompleteRunTraffic(), {40, 570}, 12870);
  for (const trace::DecodeOptions options : kEveryView) {
    SCOPED_TRACE(std::to_string(options.operations) + std::to_string(options.accesses));
    const std::vector<DecodedLine> decoded = Decoded(paused, options);
    ASSERT_FALSE(decoded.empty());
    for (std::size_t i = 1; i < decoded.size(); ++i) {
      EXPECT_GE(decoded[i].microseconds, decoded[i - 1].microseconds)
          << "line " << i + 1 << " goes back in time: " << decoded[i].text;
    }
    const struct {
      std::size_t after;
      const char* cycle;
      const char* next;
    } pauses[] = {{40, "cycle 7: write 0x05555 <- 0xAA", "cycle 8: "},
                  {570, "cycle 13: read 0x00000 -> 0xDA", "cycle 14: "}};
    for (const auto& pause : pauses) {
      const std::size_t at = Find(decoded, "pause 12.870 us within the cycle, until line " +
                                               std::to_string(pause.after + 1));
      const std::size_t cycleAt = Find(decoded, pause.cycle);
      EXPECT_LT(cycleAt, at);
      EXPECT_LT(at, Find(decoded, pause.next));
      EXPECT_GT(decoded[at].depth, decoded[cycleAt].depth) << "under its cycle";
      EXPECT_EQ(decoded[at].traceLine, pause.after);
    }
    for (const DecodedLine& line : decoded) {
      EXPECT_FALSE(line.text.rfind("wait", 0) == 0 && line.traceLine == 40) << line.text;
    }
  }
}

/// A pause of 25 us after trace line `after`, and where decode should
/// show it: under cycle `cycle`, which begins at trace line `firstLine` as it
/// does in the run without the pause, or at the left, as a wait between
/// cycles, when it falls just before the cycle's first access.
struct LeadingPause {
  int cycle;
  const char* text;
  std::size_t firstLine;
  std::size_t after;
  bool withinCycle;
};

// The scheduler pausing the program among the first accesses of a cycle,
// before its address shift has clocked its first bit, moves neither the
// cycle's first line nor its number: the control write that starts the shift
// and the first setting of the address data line are the cycle's own
// accesses, with or without a pause after them. Nor does one before a
// cycle's last access move that access to the next cycle. Cycle 8 is a write
// after a write (its first address clock edge at line 95), cycle 14 a read
// after a read (which begins after the fall of cycle 13's last read clock at
// line 589; its first edge at 593), cycle 13 a read after a 20 ms wait (the
// first edge at 490).
TEST(DecodedRun, APauseAmongACyclesFirstAccessesMovesNotWhereItBegins) {
  const Accesses run = testing_support::CompleteRunTraffic();
  const char* const write8 = "write 0x02AAA <- 0x55";
  const char* const read14 = "read 0x00001 -> 0x45";
  const char* const read13 = "read 0x00000 -> 0xDA";
  for (const LeadingPause& c : {
           LeadingPause{8, write8, 92, 91, false},
           LeadingPause{8, write8, 92, 92, true},
           LeadingPause{8, write8, 92, 93, true},
           LeadingPause{8, write8, 92, 94, true},
           LeadingPause{8, write8, 92, 95, true},
           LeadingPause{14, read14, 590, 589, false},
           LeadingPause{14, read14, 590, 590, true},
           LeadingPause{14, read14, 590, 591, true},
           LeadingPause{14, read14, 590, 592, true},
           LeadingPause{13, read13, 487, 487, true},
           LeadingPause{13, read13, 487, 488, true},
           LeadingPause{13, read13, 487, 588, true},
       }) {
    const Accesses paused = WithPauses(run, {c.after}, 25000);
    const std::string until = " until line " + std::to_string(c.after + 1);
    for (const trace::DecodeOptions options : {kEveryView[0], kEveryView[1]}) {
      SCOPED_TRACE("pause after line " + std::to_string(c.after) +
                   (options.operations ? " with operations" : ""));
      const std::vector<DecodedLine> decoded = Decoded(paused, options);
      ASSERT_FALSE(decoded.empty());
      const std::size_t cycleAt = Find(decoded, "cycle " + std::to_string(c.cycle) + ": " + c.text);
      EXPECT_EQ(decoded[cycleAt].traceLine, c.firstLine);
      const std::size_t pauseAt =
          Find(decoded, c.withinCycle ? "pause 25.000 us within the cycle," + until
                                      : "wait 25.000 us" + until);
      EXPECT_EQ(decoded[pauseAt].traceLine, c.after);
      if (c.withinCycle) {
        EXPECT_LT(cycleAt, pauseAt);
        EXPECT_LT(pauseAt, Find(decoded, "cycle " + std::to_string(c.cycle + 1) + ": "));
        EXPECT_GT(decoded[pauseAt].depth, decoded[cycleAt].depth) << "under its cycle";
      } else {
        EXPECT_LT(pauseAt, cycleAt);
        EXPECT_GT(pauseAt, Find(decoded, "cycle " + std::to_string(c.cycle - 1) + ": "));
        EXPECT_EQ(decoded[pauseAt].depth, 0U) << "at the left";
      }
    }
  }
}

// With every access a cycle of one operation is not said again at the
// operation's level, and chip access rises at the access that raises it:
// trace line 5, after the four writes of the port's reset, which the cycle
// begins with.
TEST(DecodedRun, WithAccessesEachTextOnceAndEachOperationWhereItHappens) {
  const std::vector<DecodedLine> decoded =
      Decoded(testing_support::CompleteRunTraffic(), kEveryView[2]);
  for (std::size_t i = 1; i < decoded.size(); ++i) {
    const std::string text = decoded[i - 1].text;
    const std::string unnumbered =
        text.rfind("cycle ", 0) == 0 ? text.substr(text.find(": ") + 2) : text;
    // (Two equal accesses in a row are two accesses, at one level.)
    if (decoded[i].depth > decoded[i - 1].depth) {
      EXPECT_NE(decoded[i].text, unnumbered) << "said twice at line " << decoded[i].traceLine;
    }
  }
  const std::size_t rise = Find(decoded, "control bit 2 rises");
  EXPECT_EQ(decoded[rise].traceLine, 5U);
  EXPECT_EQ(decoded[rise + 1].text, "out 037A 04");
  EXPECT_EQ(decoded[Find(decoded, "cycle 1: chip access on")].traceLine, 1U);
  const std::size_t status = Find(decoded, "cycle 2: status read 0xC7");
  EXPECT_EQ(decoded[status + 1].text, "in 0379 C7");
  const std::size_t fall = Find(decoded, "control bit 2 falls");
  EXPECT_EQ(decoded[fall + 1].text, "out 037A 09");

  // The write that lowers the address clock after a shift's last bit is the
  // shift's, and the fall of a read's last read clock pulse is the read's:
  // each access stands under the operation and cycle it ends.
  const auto under = [&decoded](std::size_t traceLine, std::size_t depth) {
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      if (decoded[i].traceLine == traceLine && decoded[i].text.rfind("out ", 0) == 0) {
        std::size_t owner = i;
        // A wait may stand between them.
        while (owner > 0 &&
               (decoded[owner].depth != depth || decoded[owner].text.rfind("pause ", 0) == 0 ||
                decoded[owner].text.rfind("wait ", 0) == 0)) {
          --owner;
        }
        return decoded[owner].text;
      }
    }
    return std::string("no access at line ") + std::to_string(traceLine);
  };
  EXPECT_EQ(under(86, 2), "shift 0x005555 (24 bits)");
  EXPECT_EQ(under(560, 1), "shift 0x000000 (24 bits)");
  EXPECT_EQ(under(589, 0), "cycle 13: read 0x00000 -> 0xDA");
  EXPECT_EQ(under(589, 1).rfind("read-back 0xDA, samples", 0), 0U) << under(589, 1);
  EXPECT_EQ(under(692, 0), "cycle 14: read 0x00001 -> 0x45");
}

// The controls settle for 10 us before chip access drops at the end of the
// run: a wait of the protocol among the accesses that lead up to the fall,
// not a pause within the cycle's own work.
TEST(DecodedRun, TheSettlingBeforeChipAccessDropsIsAWaitAtTheLeft) {
  const std::vector<DecodedLine> decoded =
      Decoded(testing_support::CompleteRunTraffic(), kEveryView[0]);
  ASSERT_GE(decoded.size(), 2U);
  const DecodedLine& off = decoded[decoded.size() - 2];
  const DecodedLine& settle = decoded.back();
  EXPECT_EQ(off.text, "cycle 35: chip access off");
  EXPECT_EQ(settle.text.rfind("wait ", 0), 0U) << settle.text;
  EXPECT_EQ(settle.depth, 0U);
  EXPECT_NE(settle.text.find("until line 2370"), std::string::npos) << settle.text;
}

// The driver's own waits within a cycle stand at the left as waits however
// long they last: the write strobe held high (cycle 7's from line 89 to 90)
// and the settling before chip access drops (lines 2369 to 2370). A gap as
// long where the driver waits for nothing, between the byte and the strobe,
// is a pause under its cycle.
TEST(DecodedRun, TheDriversOwnWaitsAreNeverPauses) {
  const Accesses run = testing_support::CompleteRunTraffic();
  const struct {
    std::size_t after;
    bool pause;
  } gaps[] = {{89, false}, {2369, false}, {88, true}};
  for (const auto& gap : gaps) {
    const Accesses paused = WithPauses(run, {gap.after}, 40000);
    const std::string until = "until line " + std::to_string(gap.after + 1);
    const std::string shown =
        gap.pause ? "pause 40.000 us within the cycle, " + until : "wait 40.000 us " + until;
    for (const trace::DecodeOptions options : kEveryView) {
      SCOPED_TRACE("a gap of 40 us after line " + std::to_string(gap.after) + " " +
                   std::to_string(options.operations) + std::to_string(options.accesses));
      const std::vector<DecodedLine> decoded = Decoded(paused, options);
      const std::size_t at = Find(decoded, shown);
      EXPECT_EQ(decoded[at].traceLine, gap.after);
      EXPECT_EQ(decoded[at].depth == 0, !gap.pause) << decoded[at].text;
    }
  }
}

}  // namespace
