// SPDX-License-Identifier: MIT
//
// The cycles and the check of a complete run, on the traffic of one made
// in-process: the real main routine, driver and probes on the simulated
// programmer, over the fake counter. Each check case changes that run in one
// place.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InProcessRun.h"
#include "NamedCase.h"
#include "trace/BusCycles.h"
#include "trace/CompleteRun.h"
#include "trace/RunCheck.h"
#include "trace/RunTraffic.h"

namespace {

using testing_support::CompleteRunTraffic;
using testing_support::ConsoleWrites;
using Traffic = std::vector<trace::PortAccess>;

constexpr std::int64_t kAllowance = trace::kWaitAllowanceNanoseconds;

/// Moves every access from `from` on by `nanoseconds`.
void Shift(Traffic& traffic, std::size_t from, std::int64_t nanoseconds) {
  for (std::size_t i = from; i < traffic.size(); ++i) {
    traffic[i].nanoseconds += nanoseconds;
  }
}

/// The index among all the run's cycles of cycle `number` (from 1) of `part`.
std::size_t CycleOf(const std::string& part, std::size_t number) {
  std::size_t index = 0;
  for (const trace::RunPart& runPart : trace::CompleteRun()) {
    if (runPart.name == part) {
      return index + number - 1;
    }
    index += runPart.cycles.size();
  }
  ADD_FAILURE() << "no part " << part;
  return 0;
}

/// A cycle of the complete run, by its number from 1, with the trace lines
/// it spans and those of each of its operations: "13..86".
struct BoundaryCase : testing_support::NamedCase {
  std::size_t cycle;
  const char* text;
  const char* lines;
  std::vector<const char*> operations;
};

class CycleBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

// Every cycle and operation ends where the driver's sequence for it ends: a
// shift with the write that lowers its clock after the last bit (the 74th of
// a 24-bit shift), a read-back with the fall of its last read clock pulse, a
// parallel write with parallel mode off, chip access with the control write
// that switches it. The next one begins right after.
TEST_P(CycleBoundaryTest, EndsWhereTheDriversSequenceEnds) {
  const BoundaryCase& c = GetParam();
  const Traffic traffic = CompleteRunTraffic();
  const trace::DecodedTrace decoded = trace::Decode(traffic);
  ASSERT_EQ(decoded.cycles.size(), 35U);
  const auto span = [&traffic](std::size_t first, std::size_t last) {
    return std::to_string(traffic[first].line) + ".." + std::to_string(traffic[last].line);
  };
  const trace::BusCycle& cycle = decoded.cycles[c.cycle - 1];
  EXPECT_EQ(cycle.Text(), c.text);
  EXPECT_EQ(span(cycle.firstAccess, cycle.lastAccess), c.lines);
  std::vector<std::string> operations;
  for (std::size_t o = cycle.firstOperation; o <= cycle.lastOperation; ++o) {
    operations.push_back(span(decoded.operations[o].firstAccess, decoded.operations[o].lastAccess));
  }
  EXPECT_EQ(operations, std::vector<std::string>(c.operations.begin(), c.operations.end()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfCycle, CycleBoundaryTest,
    ::testing::Values(
        // The port's reset, then control bit 2 rising.
        BoundaryCase{{"BringUpAccessOn"}, 1, "chip access on", "1..5", {"1..5"}},
        BoundaryCase{{"BringUpStatusRead"}, 2, "status read 0xC7", "6..6", {"6..6"}},
        BoundaryCase{{"BringUpClockPulse"}, 3, "shift 0x000000 (1 bit)", "7..7", {"7..7"}},
        // Parallel mode and the clock put back, then access off.
        BoundaryCase{{"BringUpAccessOff"}, 5, "chip access off", "9..11", {"9..11"}},
        BoundaryCase{{"AccessOn"}, 6, "chip access on", "12..12", {"12..12"}},
        BoundaryCase{{"FirstWrite"}, 7, "write 0x05555 <- 0xAA", "13..91", {"13..86", "87..91"}},
        BoundaryCase{{"WriteBeforeARead"},
                     12,
                     "write 0x05555 <- 0x90",
                     "408..486",
                     {"408..481", "482..486"}},
        BoundaryCase{
            {"ReadAfterAWrite"}, 13, "read 0x00000 -> 0xDA", "487..589", {"487..560", "561..589"}},
        BoundaryCase{
            {"ReadAfterARead"}, 14, "read 0x00001 -> 0x45", "590..692", {"590..663", "664..692"}},
        // Probe 2 begins with a read.
        BoundaryCase{{"ProbeTwosFirstRead"},
                     15,
                     "read 0x00002 -> 0x00",
                     "693..795",
                     {"693..766", "767..795"}},
        BoundaryCase{{"WriteAfterARead"},
                     32,
                     "write 0x05555 <- 0xAA",
                     "2132..2210",
                     {"2132..2205", "2206..2210"}},
        // Parked, the settling, then access off: the run's last line.
        BoundaryCase{{"AccessOff"}, 35, "chip access off", "2369..2370", {"2369..2370"}}),
    testing_support::CaseName());

// A probe's part carries the number of the report line the program prints
// for it: the line comes right after the part's last access.
TEST(CompleteRun, EachProbeCarriesTheNumberOfItsReportLine) {
  ConsoleWrites writes;
  const Traffic traffic = CompleteRunTraffic(&writes);
  const std::vector<trace::RunPart>& parts = trace::CompleteRun();
  const std::vector<trace::ExpectedAccess> expected = trace::ExpectedAccesses(parts);
  ASSERT_EQ(traffic.size(), expected.size());
  std::vector<std::string> reported;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    std::size_t made = 0;
    while (made < expected.size() && expected[made].part <= p) {
      ++made;
    }
    for (const auto& [text, before] : writes) {
      if (before == made && text.rfind("#", 0) == 0) {
        reported.push_back(parts[p].name + ": " + text.substr(0, text.find(':')));
      }
    }
    if (parts[p].reportNumber > 0) {
      EXPECT_EQ(reported.back(), parts[p].name + ": #" + std::to_string(parts[p].reportNumber));
    }
  }
  EXPECT_EQ(reported, (std::vector<std::string>{"probe 1: #1", "probe 2: #2", "probe 3: #3"}));
  EXPECT_EQ(parts.front().reportNumber, 0) << "the bring-up has no report line";
}

// What the check holds a trace to, and names when it passes, is what the
// driver makes: every access, one for one, and its waits.
TEST(RunCheck, AcceptsTheCompleteRunAsTheToolMakesIt) {
  const trace::CheckResult result =
      trace::CheckCompleteRun(CompleteRunTraffic(), trace::kWaitAllowanceNanoseconds);
  EXPECT_TRUE(result.matches) << result.message;
  EXPECT_EQ(result.message,
            "the complete run: 2320 writes, 50 reads, every cycle and wait as expected");
}

// The waits of the complete run, by what the check calls them: 15 ms after
// bring-up starts, 10 us after chip access opens and before it closes, 1 us
// of strobe in each of the 22 write cycles, 20 ms after each of the six
// commands that need it.
TEST(CompleteRun, WaitsWhereTheProgrammerAndTheChipNeedIt) {
  std::map<std::pair<trace::WaitKind, std::uint32_t>, int> waits;
  for (const trace::ExpectedAccess& access : trace::ExpectedAccesses(trace::CompleteRun())) {
    if (access.wait != trace::WaitKind::None) {
      ++waits[{access.wait, access.waitMicroseconds}];
    }
  }
  using trace::WaitKind;
  EXPECT_EQ(waits, (std::map<std::pair<WaitKind, std::uint32_t>, int>{
                       {{WaitKind::AfterCycle, 15000}, 1},
                       {{WaitKind::AfterCycle, 10}, 1},
                       {{WaitKind::BeforeCycleEnd, 10}, 1},
                       {{WaitKind::WriteStrobe, 1}, 22},
                       {{WaitKind::AfterCycle, 20000}, 6}}));
}

/// Which gap of a cycle a wait is.
enum class Gap {
  After,      ///< from the cycle's last access to the next
  BeforeEnd,  ///< between the two accesses that end it
  Strobe,     ///< the write strobe held high
};

struct WaitCase : testing_support::NamedCase {
  const char* part;
  std::size_t cycle;
  Gap gap;
  std::int64_t microseconds;
  /// What the check calls it.
  const char* what;
};

class ShortWaitTest : public ::testing::TestWithParam<WaitCase> {
 protected:
  /// The run with the wait `shortBy` nanoseconds short of its length; the
  /// line of the access that ends it in `endLine`, that of the one that
  /// starts it in `startLine`.
  static Traffic WithWaitShort(std::int64_t shortBy, std::size_t& startLine, std::size_t& endLine) {
    const WaitCase& c = GetParam();
    Traffic traffic = CompleteRunTraffic();
    const trace::DecodedTrace decoded = trace::Decode(traffic);
    const trace::BusCycle& cycle = decoded.cycles[CycleOf(c.part, c.cycle)];
    std::size_t start = cycle.lastAccess;
    if (c.gap == Gap::BeforeEnd) {
      start = cycle.lastAccess - 1;
    } else if (c.gap == Gap::Strobe) {
      start = decoded.operations[cycle.lastOperation].strobeHighAccess;
    }
    const std::int64_t gap = traffic[start + 1].nanoseconds - traffic[start].nanoseconds;
    Shift(traffic, start + 1, c.microseconds * 1000 - shortBy - gap);
    startLine = traffic[start].line;
    endLine = traffic[start + 1].line;
    return traffic;
  }
};

// The allowance is how much a wait may show short, and not a nanosecond more.
TEST_P(ShortWaitTest, PassesShortByTheAllowanceAndFailsOneNanosecondMore) {
  const WaitCase& c = GetParam();
  std::size_t startLine = 0;
  std::size_t endLine = 0;
  const trace::CheckResult justEnough =
      trace::CheckCompleteRun(WithWaitShort(kAllowance, startLine, endLine), kAllowance);
  EXPECT_TRUE(justEnough.matches) << justEnough.message;

  const trace::CheckResult tooShort =
      trace::CheckCompleteRun(WithWaitShort(kAllowance + 1, startLine, endLine), kAllowance);
  EXPECT_FALSE(tooShort.matches);
  EXPECT_EQ(tooShort.line, endLine);
  char lasted[32];
  std::snprintf(lasted, sizeof lasted, "%.3f us",
                static_cast<double>(c.microseconds * 1000 - kAllowance - 1) / 1000.0);
  const std::string expected =
      "line " + std::to_string(endLine) + ": " + c.what + " lasted " + lasted + " (from line " +
      std::to_string(startLine) + "); expected at least " + std::to_string(c.microseconds) +
      ".000 us, less " + std::to_string(kAllowance) + " ns allowed for the counter";
  EXPECT_EQ(tooShort.message, expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfWait, ShortWaitTest,
    ::testing::Values(
        WaitCase{"PowerUp", "bring-up", 1, Gap::After, 15000,
                 "the wait after chip access on (bring-up, cycle 1 of 5)"},
        WaitCase{"AccessSettle", "probe 1", 1, Gap::After, 10,
                 "the wait after chip access on (probe 1, cycle 1 of 9)"},
        WaitCase{"CommandSettle", "probe 2", 9, Gap::After, 20000,
                 "the wait after write 0x02AAA <- 0xAA (probe 2, cycle 9 of 12)"},
        WaitCase{"SettleBeforeAccessOff", "probe 3", 9, Gap::BeforeEnd, 10,
                 "the wait before the end of chip access off (probe 3, cycle 9 of 9)"},
        WaitCase{"WriteStrobe", "probe 3", 1, Gap::Strobe, 1,
                 "the write strobe of write 0x05555 <- 0xAA (probe 3, cycle 1 of 9)"}),
    testing_support::CaseName());

struct ChangeCase : testing_support::NamedCase {
  std::function<void(Traffic&, const trace::DecodedTrace&)> change;
  /// What the check says, from the line on: "line 2370: ...".
  std::function<std::string(const Traffic&, const trace::DecodedTrace&)> saying;
};

class ChangedRunTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRunTest, IsNotTheCompleteRun) {
  const ChangeCase& c = GetParam();
  Traffic traffic = CompleteRunTraffic();
  const trace::DecodedTrace decoded = trace::Decode(traffic);
  const std::string saying = c.saying(traffic, decoded);
  c.change(traffic, decoded);
  const trace::CheckResult result = trace::CheckCompleteRun(traffic, kAllowance);
  EXPECT_FALSE(result.matches);
  EXPECT_EQ(result.message, saying);
}

/// The last access writes `control` to the control register instead of the
/// parked 0x09.
ChangeCase EndingAt(const char* name, std::uint8_t control, std::string saying) {
  return {
      {name},
      [control](Traffic& traffic, const trace::DecodedTrace&) { traffic.back().value = control; },
      [saying](const Traffic&, const trace::DecodedTrace&) { return saying; }};
}

/// Trace line `line` of the run carries `value` instead.
ChangeCase ByteAt(const char* name, std::size_t line, std::uint8_t value, std::string saying) {
  return {{name},
          [line, value](Traffic& traffic, const trace::DecodedTrace&) {
            traffic[line - 1].value = value;
          },
          [saying](const Traffic&, const trace::DecodedTrace&) { return saying; }};
}

/// The run cut short after trace line `lines`, as a killed run leaves it.
ChangeCase CutAfter(const char* name, std::size_t lines, std::string saying) {
  return {{name},
          [lines](Traffic& traffic, const trace::DecodedTrace&) { traffic.resize(lines); },
          [saying](const Traffic&, const trace::DecodedTrace&) { return saying; }};
}

INSTANTIATE_TEST_SUITE_P(
    OnePlace, ChangedRunTest,
    ::testing::Values(
        // The last address bit of the device byte's read taken as 0: the
        // read is of the manufacturer byte's address.
        ChangeCase{{"AReadOfAnotherAddress"},
                   [](Traffic& traffic, const trace::DecodedTrace& decoded) {
                     const trace::BusCycle& read = decoded.cycles[CycleOf("probe 1", 9)];
                     traffic[decoded.operations[read.firstOperation].clockAccesses.back()].value &=
                         0xFD;
                   },
                   [](const Traffic& traffic, const trace::DecodedTrace& decoded) {
                     const trace::BusCycle& read = decoded.cycles[CycleOf("probe 1", 9)];
                     const std::size_t clock =
                         decoded.operations[read.firstOperation].clockAccesses.back();
                     return "line " + std::to_string(traffic[clock].line) +
                            ": expected out 0378 93 (probe 1, cycle 9 of 9: read 0x00001, address "
                            "bit 0), found out 0378 91";
                   }},
        ByteAt("AWrittenByte", 88, 0xAB,
               "line 88: expected out 0378 AA (probe 1, cycle 2 of 9: write 0x05555 <- 0xAA, the "
               "byte on the data lines), found out 0378 AB"),
        // Bit 1 rising as access drops is parallel mode switched on, a
        // cycle more than the run makes.
        EndingAt("ControlEndingInParallelMode", 0x0B,
                 "line 2370: expected out 037A 09 (probe 3, cycle 9 of 9: chip access off), found "
                 "out 037A 0B"),
        EndingAt("ControlEndingWithoutHold", 0x08,
                 "line 2370: expected out 037A 09 (probe 3, cycle 9 of 9: chip access off), found "
                 "out 037A 08"),
        EndingAt("ControlEndingWithTheStrobeLineLow", 0x01,
                 "line 2370: expected out 037A 09 (probe 3, cycle 9 of 9: chip access off), found "
                 "out 037A 01"),
        // Bytes that change no cycle: the port's reset, its status write, a
        // read clock that never falls.
        ByteAt("ResetControlByte", 3, 0x00,
               "line 3: expected out 037A 09 (bring-up, cycle 1 of 5: chip access on), found out "
               "037A 00"),
        ByteAt("ResetStatusWrite", 2, 0x55,
               "line 2: expected out 0379 00 (bring-up, cycle 1 of 5: chip access on), found out "
               "0379 55"),
        ByteAt("ReadClockLeftHigh", 589, 0x94,
               "line 589: expected out 0378 90 (probe 1, cycle 8 of 9: read 0x00000), found out "
               "0378 94"),
        // A status read where the run writes, and one more access at the end.
        ChangeCase{{"AReadForAWrite"},
                   [](Traffic& traffic, const trace::DecodedTrace&) {
                     traffic[1].isWrite = false;
                     traffic[1].port = 0x379;
                   },
                   [](const Traffic&, const trace::DecodedTrace&) {
                     return std::string(
                         "line 2: expected out 0379 00 (bring-up, cycle 1 of 5: chip access on), "
                         "found in 0379 00");
                   }},
        ChangeCase{{"OneAccessMore"},
                   [](Traffic& traffic, const trace::DecodedTrace&) {
                     traffic.push_back(traffic.back());
                     traffic.back().line += 1;
                   },
                   [](const Traffic&, const trace::DecodedTrace&) {
                     return std::string(
                         "line 2371: expected the end of the run, found out 037A 09");
                   }}),
    testing_support::CaseName());

// A run cut short is named by the cycle it ends in, from the cycle's first
// line to the last line the trace holds, wherever in the cycle the cut falls:
// within its address shift, at the access that changes no line before a
// clock edge, or at the edge.
INSTANTIATE_TEST_SUITE_P(
    CutShort, ChangedRunTest,
    ::testing::Values(
        CutAfter("BetweenTwoCycles", 589,
                 "line 589: the trace ends here; expected read 0x00001 (probe 1, cycle 9 of 9) and "
                 "21 cycles more"),
        CutAfter("AfterTheCyclesFirstLine", 590,
                 "line 590: the trace ends here, within read 0x00001 (probe 1, cycle 9 of 9), of "
                 "which it holds 1 of its 103 accesses (the cycle's lines 590 to 590); 21 cycles "
                 "more expected"),
        CutAfter("BeforeAClockEdge", 630,
                 "line 630: the trace ends here, within read 0x00001 (probe 1, cycle 9 of 9), of "
                 "which it holds 41 of its 103 accesses (the cycle's lines 590 to 630); 21 cycles "
                 "more expected"),
        CutAfter("AtAClockEdge", 631,
                 "line 631: the trace ends here, within read 0x00001 (probe 1, cycle 9 of 9), of "
                 "which it holds 42 of its 103 accesses (the cycle's lines 590 to 631); 21 cycles "
                 "more expected"),
        CutAfter("BeforeTheRunsLastLine", 2369,
                 "line 2369: the trace ends here, within chip access off (probe 3, cycle 9 of 9), "
                 "of which it holds 1 of its 2 accesses (the cycle's lines 2369 to 2369); 0 cycles "
                 "more expected"),
        CutAfter("BeforeTheFirstLine", 0,
                 "the trace ends here; expected chip access on (bring-up, cycle 1 of 5) and 34 "
                 "cycles more")),
    testing_support::CaseName());

}  // namespace
