// SPDX-License-Identifier: MIT
//
// `quorvin-trace decode` on the trace of a complete run, as a reader follows
// it: lines in time order, a pause the scheduler put within a cycle shown
// under that cycle, each text once, and the cycles numbered as `wavejson
// --cycle` takes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedRunSuite.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "TraceTool.h"

namespace {

using testing_support::kAccessesOfACompleteRun;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunTraceTool;
using testing_support::ScratchFolder;
using testing_support::SimulatedRunSuite;
using testing_support::SplitLines;
using testing_support::StagedProgram;

/// One line of decode's output: "   15068.203 us  line     13    cycle 7: ...".
struct DecodedLine {
  double microseconds = 0;
  std::size_t traceLine = 0;
  std::size_t depth = 0;
  std::string text;
};

std::vector<DecodedLine> Parse(const std::string& output) {
  std::vector<DecodedLine> parsed;
  const std::regex shape(R"( *(\d+\.\d{3}) us  line +(\d+)  ( *)(\S.*))");
  for (const std::string& line : SplitLines(output)) {
    std::smatch match;
    if (!std::regex_match(line, match, shape)) {
      ADD_FAILURE() << "not a line of decode: " << line;
      continue;
    }
    parsed.push_back(
        {std::stod(match[1]), std::stoul(match[2]), match[3].str().size() / 2, match[4]});
  }
  return parsed;
}

std::size_t Find(const std::vector<DecodedLine>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.rfind(start, 0) == 0) {
      return i;
    }
  }
  ADD_FAILURE() << "no line begins with " << start;
  return 0;
}

class TraceToolDecode : public SimulatedRunSuite {
 protected:
  static void SetUpTestSuite() {
    SimulatedRunSuite::SetUpTestSuite();
    if (HasFatalFailure()) {
      return;
    }
    runLines = new std::vector<std::string>(SplitLines(ReadFile(staged->TracePath())));
    ASSERT_EQ(runLines->size(), kAccessesOfACompleteRun);
  }
  static void TearDownTestSuite() {
    delete runLines;
    SimulatedRunSuite::TearDownTestSuite();
  }

  static std::int64_t Time(const std::string& line) { return std::stoll(line); }

  /// The run's trace with the gap before each of the accesses at the
  /// indexes `before` made a pause of exactly `pause` ns, however long the
  /// machine made it, as a file of the test's own.
  std::string WithPauses(std::initializer_list<std::size_t> before, std::int64_t pause) const {
    std::string trace;
    std::int64_t moved = 0;
    for (std::size_t i = 0; i < runLines->size(); ++i) {
      const std::string& line = (*runLines)[i];
      if (std::find(before.begin(), before.end(), i) != before.end()) {
        moved = Time((*runLines)[i - 1]) + moved + pause - Time(line);
      }
      trace += std::to_string(Time(line) + moved) + line.substr(line.find(' ')) + "\n";
    }
    return folder.Write("paused.trace", trace).string();
  }

  /// decode of `path`, with `option` unless it is empty, line by line.
  static std::vector<DecodedLine> Decoded(const std::string& path, const std::string& option) {
    std::vector<std::string> arguments = {"decode", path};
    if (!option.empty()) {
      arguments.push_back(option);
    }
    const ProgramResult result = RunTraceTool(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    return Parse(result.standardOutput);
  }

  static std::vector<std::string>* runLines;
  ScratchFolder folder;
};

std::vector<std::string>* TraceToolDecode::runLines = nullptr;

// The run with a pause of 12.870 us after trace line 40, in the middle
// of the address shift of the first write (cycle 7, lines 13 to 91), and one
// after line 570, among the samples of the first read (cycle 13).
TEST_F(TraceToolDecode, APauseWithinACycleStandsUnderItInTimeOrder) {
  const std::string path = WithPauses({40, 570}, 12870);

  for (const char* option : {"", "--operations", "--accesses"}) {
    SCOPED_TRACE(option);
    const std::vector<DecodedLine> decoded = Decoded(path, option);
    ASSERT_FALSE(decoded.empty());
    for (std::size_t i = 1; i < decoded.size(); ++i) {
      EXPECT_GE(decoded[i].microseconds, decoded[i - 1].microseconds)
          << "line " << i + 1 << " goes back in time: " << decoded[i].text;
    }
    for (const auto& [after, cycle, next] :
         {std::tuple<std::size_t, const char*, const char*>{40, "cycle 7: write 0x05555 <- 0xAA",
                                                            "cycle 8: "},
          {570, "cycle 13: read 0x00000 -> 0xDA", "cycle 14: "}}) {
      const std::string pause =
          "pause 12.870 us within the cycle, until line " + std::to_string(after + 1);
      const std::size_t at = Find(decoded, pause);
      const std::size_t cycleAt = Find(decoded, cycle);
      EXPECT_LT(cycleAt, at);
      EXPECT_LT(at, Find(decoded, next));
      EXPECT_GT(decoded[at].depth, decoded[cycleAt].depth) << "under its cycle";
      EXPECT_EQ(decoded[at].traceLine, after);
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
TEST_F(TraceToolDecode, APauseAmongACyclesFirstAccessesMovesNotWhereItBegins) {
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
    // Trace line `after` is index `after` - 1: the pause comes before index `after`.
    const std::string path = WithPauses({c.after}, 25000);
    const std::string gap = "25.000 us";
    const std::string until = " until line " + std::to_string(c.after + 1);

    for (const char* option : {"", "--operations"}) {
      SCOPED_TRACE("pause after line " + std::to_string(c.after) + " " + option);
      const std::vector<DecodedLine> decoded = Decoded(path, option);
      ASSERT_FALSE(decoded.empty());
      ASSERT_FALSE(decoded.empty());
      const std::size_t cycleAt = Find(decoded, "cycle " + std::to_string(c.cycle) + ": " + c.text);
      EXPECT_EQ(decoded[cycleAt].traceLine, c.firstLine);
      const std::size_t pauseAt =
          Find(decoded, c.withinCycle ? "pause " + gap + " within the cycle," + until
                                      : "wait " + gap + until);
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

// With --accesses a cycle of one operation is not said again at the
// operation's level, and chip access rises at the access that raises it:
// trace line 5, after the four writes of the port's reset, which the cycle
// begins with.
TEST_F(TraceToolDecode, WithAccessesEachTextOnceAndEachOperationWhereItHappens) {
  const ProgramResult result = RunTraceTool({"decode", "--accesses", RunTrace()});
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  const std::vector<DecodedLine> decoded = Parse(result.standardOutput);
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
        // A pause the scheduler made may stand between them.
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
TEST_F(TraceToolDecode, TheSettlingBeforeChipAccessDropsIsAWaitAtTheLeft) {
  const ProgramResult result = RunTraceTool({"decode", RunTrace()});
  ASSERT_EQ(result.exitCode, 0);
  const std::vector<DecodedLine> decoded = Parse(result.standardOutput);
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
TEST_F(TraceToolDecode, TheDriversOwnWaitsAreNeverPauses) {
  const struct {
    std::size_t after;
    bool pause;
  } gaps[] = {{89, false}, {2369, false}, {88, true}};
  for (const auto& gap : gaps) {
    const std::string path = WithPauses({gap.after}, 40000);
    const std::string until = "until line " + std::to_string(gap.after + 1);
    const std::string shown =
        gap.pause ? "pause 40.000 us within the cycle, " + until : "wait 40.000 us " + until;
    for (const char* option : {"", "--operations", "--accesses"}) {
      SCOPED_TRACE("a gap of 40 us after line " + std::to_string(gap.after) + " " + option);
      const std::vector<DecodedLine> decoded = Decoded(path, option);
      const std::size_t at = Find(decoded, shown);
      EXPECT_EQ(decoded[at].traceLine, gap.after);
      EXPECT_EQ(decoded[at].depth == 0, !gap.pause) << decoded[at].text;
    }
  }
}

// The number before a cycle is the one wavejson takes: cycle 8 is the window
// from its own trace line to the line before cycle 9.
TEST_F(TraceToolDecode, WavejsonTakesACycleByTheNumberDecodeGivesIt) {
  const ProgramResult result = RunTraceTool({"decode", RunTrace()});
  ASSERT_EQ(result.exitCode, 0);
  const std::vector<DecodedLine> decoded = Parse(result.standardOutput);
  const std::size_t eighth = Find(decoded, "cycle 8: write 0x02AAA <- 0x55");
  const std::size_t ninth = Find(decoded, "cycle 9: ");
  const std::string lines = std::to_string(decoded[eighth].traceLine) + "-" +
                            std::to_string(decoded[ninth].traceLine - 1);
  const ProgramResult byCycle = RunTraceTool({"wavejson", RunTrace(), "--cycle", "8"});
  const ProgramResult byLines = RunTraceTool({"wavejson", RunTrace(), "--lines", lines});
  ASSERT_EQ(byCycle.exitCode, 0) << byCycle.standardError;
  EXPECT_EQ(byCycle.standardOutput, byLines.standardOutput);
  EXPECT_NE(byCycle.standardOutput.find("trace lines " + std::to_string(decoded[eighth].traceLine) +
                                        " to "),
            std::string::npos);
  // A read cycle ends with the fall of its last read clock pulse.
  EXPECT_NE(RunTraceTool({"wavejson", RunTrace(), "--cycle", "13"})
                .standardOutput.find("trace lines 487 to 589;"),
            std::string::npos);
  const ProgramResult both = RunTraceTool({"wavejson", RunTrace(), "--cycle", "8-9"});
  EXPECT_NE(both.standardOutput.find(
                " to " + std::to_string(decoded[Find(decoded, "cycle 10: ")].traceLine - 1) + ";"),
            std::string::npos)
      << both.standardOutput;
}

}  // namespace
