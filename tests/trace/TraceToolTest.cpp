// SPDX-License-Identifier: MIT
//
// quorvin-trace run as a user runs it, on the trace of a complete run of the
// built program on the simulated programmer, and on traces changed from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "TraceTool.h"

namespace {

using testing_support::kAccessesOfACompleteRun;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::RunTraceTool;
using testing_support::ScratchFolder;
using testing_support::SplitLines;
using testing_support::StagedProgram;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

std::int64_t Time(const std::string& line) { return std::stoll(line); }

std::string WithTime(const std::string& line, std::int64_t time) {
  return std::to_string(time) + line.substr(line.find(' '));
}

/// `lines` with the gap before the access at index `end` made exactly
/// `nanoseconds`, the accesses after it moving with it.
std::vector<std::string> WithGap(std::vector<std::string> lines, std::size_t end,
                                 std::int64_t nanoseconds) {
  const std::int64_t moved = Time(lines[end - 1]) + nanoseconds - Time(lines[end]);
  for (std::size_t i = end; i < lines.size(); ++i) {
    lines[i] = WithTime(lines[i], Time(lines[i]) + moved);
  }
  return lines;
}

/// The trace of one complete run, and what decode makes of it.
struct RecordedRun {
  StagedProgram staged{QUORVIN_SIM_LIBRARY};
  std::vector<std::string> runLines;
  std::vector<std::string> decodedLines;
};

/// Runs the program and keeps its trace; with a `bringUpWait` other than 0,
/// the bring-up's wait made to last that many ns, as a loaded machine may
/// make it. Each such run is made once and shared by the tests.
const RecordedRun& Recorded(std::int64_t bringUpWait) {
  static std::map<std::int64_t, std::unique_ptr<RecordedRun>> runs;
  std::unique_ptr<RecordedRun>& run = runs[bringUpWait];
  if (run != nullptr) {
    return *run;
  }
  run = std::make_unique<RecordedRun>();
  const StagedProgram& staged = run->staged;
  EXPECT_EQ(staged.Run().exitCode, 0);
  run->runLines = SplitLines(ReadFile(staged.TracePath()));
  if (run->runLines.size() != kAccessesOfACompleteRun) {
    ADD_FAILURE() << "the run has " << run->runLines.size() << " accesses";
    return *run;
  }
  // Raising control bit 2, the wait, then the first status reading.
  EXPECT_EQ(run->runLines[4].substr(run->runLines[4].find(' ')), " out 037A 04");
  if (bringUpWait != 0) {
    run->runLines = WithGap(run->runLines, 5, bringUpWait);
    std::filesystem::remove(staged.TracePath());
    staged.Folder().Write(staged.TracePath().filename().string(), Joined(run->runLines));
  }
  const ProgramResult decoded = RunTraceTool({"decode", staged.TracePath().string()});
  EXPECT_EQ(decoded.exitCode, 0) << decoded.standardError;
  run->decodedLines = SplitLines(decoded.standardOutput);
  return *run;
}

/// The tests on the trace of the run as it was recorded.
class TraceToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run = &Recorded(BringUpWait());
    ASSERT_EQ(run->runLines.size(), kAccessesOfACompleteRun);
  }

  /// How long the bring-up's wait is made to last; 0: as it was.
  virtual std::int64_t BringUpWait() const { return 0; }

  std::string RunTrace() const { return run->staged.TracePath().string(); }
  const std::vector<std::string>& RunLines() const { return run->runLines; }

  /// Writes `lines` as a trace file of the test's own.
  std::string Trace(const std::vector<std::string>& lines) const {
    return folder.Write("changed.trace", Joined(lines)).string();
  }

  /// The index of the first line of the run that ends with `ending`.
  std::size_t FirstEndingIn(const std::string& ending) const {
    for (std::size_t i = 0; i < RunLines().size(); ++i) {
      const std::string& line = RunLines()[i];
      if (line.size() >= ending.size() &&
          line.compare(line.size() - ending.size(), ending.size(), ending) == 0) {
        return i;
      }
    }
    ADD_FAILURE() << "no line ends in " << ending;
    return 0;
  }

  /// The trace line (counted from 1) at which the `nth` decoded command or
  /// cycle `text` of the run starts. Waits and windows are found by the place
  /// of what surrounds them, never by their length: a loaded machine stretches
  /// any wait.
  std::size_t LineOf(const std::string& text, int nth = 1) const {
    const std::regex entry(R"( *-?\d+\.\d{3} us  line +(\d+)  +(?:cycle \d+: )?(\S.*))");
    for (const std::string& line : run->decodedLines) {
      std::smatch match;
      if (std::regex_match(line, match, entry) && match[2] == text && --nth == 0) {
        return std::stoul(match[1]);
      }
    }
    ADD_FAILURE() << "the decoded run has no " << text;
    return 1;
  }

  const RecordedRun* run = nullptr;
  ScratchFolder folder;
};

/// A run to read the times of: as recorded, or with its bring-up's 15 ms
/// wait lasting 25 ms, as a loaded machine makes it. Either is a complete
/// run, and every later wait and window is found where it was.
struct RunCase : testing_support::NamedCase {
  std::int64_t bringUpWait;
};

class TraceToolOnARun : public TraceToolTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  std::int64_t BringUpWait() const override { return GetParam().bringUpWait; }
};

INSTANTIATE_TEST_SUITE_P(Runs, TraceToolOnARun,
                         ::testing::Values(RunCase{{"AsRecorded"}, 0},
                                           RunCase{{"OnAStretchedBringUp"}, 25000000}),
                         testing_support::CaseName());

TEST_P(TraceToolOnARun, CheckAcceptsTheCompleteRun) {
  const ProgramResult result = RunTraceTool({"check", RunTrace()});
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  EXPECT_EQ(result.standardOutput,
            RunTrace() +
                ": the complete run: 2320 writes, 50 reads, every cycle and wait as "
                "expected\n");
  EXPECT_EQ(result.standardError, "");
}

TEST_P(TraceToolOnARun, CheckNamesTheFirstDifferenceAndWhereItIs) {
  struct Change {
    const char* name;
    std::vector<std::string> lines;
    std::string saying;
  };
  std::vector<Change> changes;
  {
    // One byte of the first write cycle's data changed: 0xAA to 0xAB.
    std::vector<std::string> lines = RunLines();
    const std::size_t byte = FirstEndingIn(" out 0378 AA");
    lines[byte].back() = 'B';
    changes.push_back({"OneChangedByte", lines,
                       "line " + std::to_string(byte + 1) +
                           ": expected out 0378 AA (probe 1, cycle 2 of 9: write 0x05555 <- 0xAA, "
                           "the byte on the data lines), found out 0378 AB"});
  }
  {
    // The first write strobe falls 0.7 us early.
    std::vector<std::string> lines = RunLines();
    const std::size_t fall = FirstEndingIn(" out 037A 07");
    lines[fall] = WithTime(lines[fall], Time(lines[fall - 1]) + 300);
    changes.push_back({"ShortStrobe", lines,
                       "line " + std::to_string(fall + 1) +
                           ": the write strobe of write 0x05555 <- 0xAA (probe 1, cycle 2 of 9) "
                           "lasted 0.300 us (from line " +
                           std::to_string(fall) + "); expected at least 1.000 us"});
  }
  {
    // The 20 ms after the first command made 10 ms: the wait that ends
    // where the second command starts ends 10 ms after it began, however
    // long the machine made it.
    const std::size_t after = LineOf("identification entry (0x90)") - 1;
    const std::vector<std::string> lines = WithGap(RunLines(), after, 10000000);
    changes.push_back({"ShortCommandWait", lines,
                       "line " + std::to_string(after + 1) +
                           ": the wait after write 0x05555 <- 0xF0 (probe 1, cycle 4 of 9) "
                           "lasted 10000.000 us (from line " +
                           std::to_string(after) + "); expected at least 20000.000 us"});
  }
  // Bytes that change no cycle: the port's reset of the control register,
  // its status write, a read clock that never falls after the first read's
  // last sample. Each access of the run is the tool's, one for one.
  for (const auto& [name, line, byte, saying] :
       std::vector<std::tuple<const char*, std::size_t, const char*, const char*>>{
           {"ResetControlByte", 3, "00",
            "expected out 037A 09 (bring-up, cycle 1 of 5: chip access on), found out 037A 00"},
           {"ResetStatusWrite", 2, "55",
            "expected out 0379 00 (bring-up, cycle 1 of 5: chip access on), found out 0379 55"},
           {"ReadClockLeftHigh", 589, "94",
            "expected out 0378 90 (probe 1, cycle 8 of 9: read 0x00000), found out 0378 94"}}) {
    std::vector<std::string> lines = RunLines();
    std::string& changed = lines[line - 1];
    changed.replace(changed.size() - 2, 2, byte);
    changes.push_back({name, lines, "line " + std::to_string(line) + ": " + saying});
  }
  {
    std::vector<std::string> lines = RunLines();
    lines.pop_back();
    changes.push_back(
        {"CutShort", lines,
         "line 2369: the trace ends here, within chip access off (probe 3, cycle 9 of 9), of which "
         "it holds 1 of its 2 accesses (the cycle's lines 2369 to 2369)"});
  }
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::string path = Trace(change.lines);
    const ProgramResult result = RunTraceTool({"check", path});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput.rfind(path + ": " + change.saying, 0), 0U)
        << result.standardOutput;
    EXPECT_EQ(SplitLines(result.standardOutput).size(), 1U);
  }
}

TEST_F(TraceToolTest, DecodeShowsEveryCommandAndWithAccessesEveryLineOnce) {
  const ProgramResult plain = RunTraceTool({"decode", RunTrace()});
  ASSERT_EQ(plain.exitCode, 0) << plain.standardError;
  std::vector<std::string> commands;
  for (const std::string& line : SplitLines(plain.standardOutput)) {
    // Commands stand at the left, after the time and the line number.
    std::smatch match;
    // A cycle of no command stands there too, by its number.
    if (std::regex_match(line, match,
                         std::regex(R"( *\d+\.\d{3} us  line +\d+  (?:cycle \d+: )?(\S.*))")) &&
        match[1].str().rfind("wait", 0) != 0) {
      commands.push_back(match[1]);
    }
  }
  // The bring-up and each probe marked where they begin, as the report
  // numbers the probes.
  EXPECT_EQ(commands, (std::vector<std::string>{"=== bring-up ===",
                                                "bring-up",
                                                "=== probe 1, reported as #1 ===",
                                                "chip access on",
                                                "identification exit (0xF0)",
                                                "identification entry (0x90)",
                                                "read 0x00000 -> 0xDA",
                                                "read 0x00001 -> 0x45",
                                                "=== probe 2, reported as #2 ===",
                                                "read 0x00002 -> 0x00",
                                                "read 0x3FFF2 -> 0x00",
                                                "six-cycle command 0x80/0x40",
                                                "write 0x02AAA <- 0xAA",
                                                "identification exit (0xF0)",
                                                "=== probe 3, reported as #3 ===",
                                                "identification entry (0x90)",
                                                "read 0x00002 -> 0x00",
                                                "read 0x3FFF2 -> 0x01",
                                                "identification exit (0xF0)",
                                                "chip access off"}));

  // Each part begins where the cycles of the one before end.
  EXPECT_EQ(LineOf("=== probe 1, reported as #1 ==="), 12U);
  EXPECT_EQ(LineOf("=== probe 2, reported as #2 ==="), 693U);
  EXPECT_EQ(LineOf("=== probe 3, reported as #3 ==="), 1689U);

  // The long waits show with the line they end at: the bring-up's 15 ms and
  // the 20 ms after each of the six commands.
  std::vector<std::size_t> waitEnds;
  const std::regex longWait(R"(.*  wait (\d+)\.\d{3} us until line (\d+))");
  for (const std::string& line : SplitLines(plain.standardOutput)) {
    std::smatch match;
    if (std::regex_match(line, match, longWait) && std::stol(match[1]) >= 15000) {
      waitEnds.push_back(std::stoul(match[2]));
    }
  }
  // The bring-up's wait ends at its first status reading, each command wait
  // where the next command (or the end of chip access) starts; on a loaded
  // machine any other gap may be as long, so only these are looked for.
  std::vector<std::size_t> expectedEnds = {FirstEndingIn(" in 0379 C7") + 1,
                                           LineOf("identification entry (0x90)"),
                                           LineOf("read 0x00000 -> 0xDA"),
                                           LineOf("identification exit (0xF0)", 2),
                                           LineOf("identification entry (0x90)", 2),
                                           LineOf("read 0x00002 -> 0x00", 2),
                                           LineOf("chip access off", 2)};
  for (const std::size_t end : expectedEnds) {
    EXPECT_NE(std::find(waitEnds.begin(), waitEnds.end(), end), waitEnds.end())
        << "no wait of at least 15 ms until line " << end;
  }

  const ProgramResult detailed = RunTraceTool({"decode", "--accesses", RunTrace()});
  ASSERT_EQ(detailed.exitCode, 0);
  std::vector<std::string> accesses;
  const std::regex access(
      R"( *-?\d+\.\d{3} us  line +(\d+)  +((out|in) 0[0-9A-F]{3} [0-9A-F]{2}))");
  for (const std::string& line : SplitLines(detailed.standardOutput)) {
    std::smatch match;
    if (std::regex_match(line, match, access)) {
      accesses.push_back(match[1].str() + " " + match[2].str());
    }
  }
  ASSERT_EQ(accesses.size(), RunLines().size());
  for (std::size_t i = 0; i < accesses.size(); ++i) {
    EXPECT_EQ(accesses[i], std::to_string(i + 1) + RunLines()[i].substr(RunLines()[i].find(' ')))
        << "each access once, in order";
  }
}

TEST_P(TraceToolOnARun, WaveformsGoToTheirFilesOrToStandardOutput) {
  const std::string vcd = (folder.Path() / "run.vcd").string();
  const std::string pins = (folder.Path() / "pins.vcd").string();
  const std::string json = (folder.Path() / "window.json").string();
  ASSERT_EQ(RunTraceTool({"vcd", RunTrace(), "-o", vcd}).exitCode, 0);
  ASSERT_EQ(RunTraceTool({"vcd", "--pins", RunTrace(), "-o", pins}).exitCode, 0);
  // From the first access to halfway through the wait after the first
  // command, however long the bring-up's wait took.
  const std::size_t secondCommand = LineOf("identification entry (0x90)");
  const std::int64_t start = Time(RunLines().front());
  const std::int64_t middle =
      (Time(RunLines()[secondCommand - 2]) + Time(RunLines()[secondCommand - 1])) / 2 - start;
  ASSERT_EQ(RunTraceTool(
                {"wavejson", RunTrace(), "--from", "0", "--to", std::to_string(middle), "-o", json})
                .exitCode,
            0);
  EXPECT_NE(ReadFile(vcd).find("$var wire 8 D data [7:0] $end"), std::string::npos);
  EXPECT_NE(ReadFile(pins).find("$var wire 1 A pin2_d0 $end"), std::string::npos);
  EXPECT_NE(ReadFile(json).find("trace lines 1 to " + std::to_string(secondCommand - 1) + ";"),
            std::string::npos)
      << ReadFile(json);
  const ProgramResult toOutput = RunTraceTool({"vcd", RunTrace(), "-o", "-"});
  EXPECT_EQ(toOutput.exitCode, 0);
  EXPECT_EQ(toOutput.standardOutput, ReadFile(vcd));
}

TEST_F(TraceToolTest, AnOutputThatCannotBeMadeIsNamed) {
  const std::string path = (folder.Path() / "no-such-folder" / "run.vcd").string();
  const ProgramResult result = RunTraceTool({"vcd", RunTrace(), "-o", path});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.standardError,
            "quorvin-trace: cannot create " + path + ": No such file or directory\n");
}

// Every subcommand on input it cannot read: one line naming the file and the
// trace line, exit status 2, nothing on standard output.
TEST_F(TraceToolTest, BadInputIsOneMessageAndExitTwo) {
  const std::string negative =
      folder.Write("negative.trace", "100 out 0378 00\n-200 out 037A 09\n").string();
  // A name with a line break in it is shown escaped, on the one line.
  const std::string backwards =
      folder.Write("back\nwards.trace", "100 out 0378 00\n200 out 037A 09\n150 out 0378 01\n")
          .string();
  const std::string shownBackwards = (folder.Path() / "back\\nwards.trace").string();
  const std::string binary = folder.Copy(QUORVIN_TRACE_TOOL, "binary.trace").string();
  const std::string missing = (folder.Path() / "missing.trace").string();
  const struct {
    std::string path;
    std::string message;
  } inputs[] = {
      {negative, negative + ": line 2: the timestamp is negative"},
      {backwards, shownBackwards + ": line 3: timestamp 150 is earlier than 200 on line 2"},
      {binary, binary + ": line 1: byte 0x7F is not text"},
      {missing, "cannot open " + missing + ": No such file or directory"},
      {folder.Path().string(), "cannot read " + folder.Path().string() + ": it is a folder"},
  };
  const std::string out = (folder.Path() / "out").string();
  const std::vector<std::vector<std::string>> commands = {
      {"decode"},
      {"check"},
      {"vcd", "-o", out},
      {"wavejson", "--from", "0", "--to", "1", "-o", out}};
  for (const auto& input : inputs) {
    for (std::vector<std::string> command : commands) {
      SCOPED_TRACE(command[0] + " " + input.path);
      command.insert(command.begin() + 1, input.path);
      const ProgramResult result = RunTraceTool(command);
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_EQ(result.standardOutput, "");
      EXPECT_EQ(result.standardError.rfind("quorvin-trace: " + input.message, 0), 0U)
          << result.standardError;
      EXPECT_EQ(SplitLines(result.standardError).size(), 1U);
    }
  }
}

// Each option's help names the kind of its value as the manual page does,
// never the parser's own TEXT or INT.
TEST(TraceTool, EverySubcommandHasItsHelp) {
  const struct {
    const char* command;
    std::vector<std::string> options;
  } commands[] = {
      {"decode", {"--operations", "--accesses"}},
      {"check", {"--allowance NS=200"}},
      {"vcd", {"-o,--output FILE", "--pins", "--gtkw FILE"}},
      {"wavejson", {"--from NS", "--to NS", "--lines A-B", "--cycle N[-M]", "-o,--output FILE"}},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.command);
    const ProgramResult result = RunTraceTool({command.command, "--help"});
    const std::string& help = result.standardOutput;
    EXPECT_EQ(result.exitCode, 0);
    // The tool by its name, not by the path the test starts it by.
    EXPECT_NE(help.find(std::string("\nUsage: quorvin-trace ") + command.command + " "),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("TRACE"), std::string::npos);
    for (const std::string& option : command.options) {
      EXPECT_NE(help.find("  " + option + " "), std::string::npos) << option << " in\n" << help;
    }
    EXPECT_FALSE(std::regex_search(help, std::regex(R"(\b(TEXT|INT)\b)"))) << help;
  }
  const ProgramResult overview = RunTraceTool({"--help"});
  EXPECT_EQ(overview.exitCode, 0);
  EXPECT_NE(overview.standardOutput.find("\nUsage: quorvin-trace [OPTIONS] SUBCOMMAND\n"),
            std::string::npos)
      << overview.standardOutput;
  for (const char* command : {"decode", "check", "vcd", "wavejson"}) {
    EXPECT_NE(overview.standardOutput.find(std::string("  ") + command + " "), std::string::npos)
        << overview.standardOutput;
  }
}

TEST_F(TraceToolTest, ACommandLineThatMakesNoSenseIsExitTwo) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"vcd", "-o", "-"},
           {"check", RunTrace(), "--allowance", "-5"},
           {"wavejson", RunTrace(), "--from", "9", "--to", "3", "-o", "-"}}) {
    const ProgramResult result = RunTraceTool(arguments);
    EXPECT_EQ(result.exitCode, 2) << result.standardError;
    EXPECT_NE(result.standardError, "");
  }
}

}  // namespace
