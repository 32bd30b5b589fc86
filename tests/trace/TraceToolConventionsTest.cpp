// SPDX-License-Identifier: MIT
//
// quorvin-trace keeps the habits of command-line tools: a version, standard
// input and output where no file is named, an exit status that says whether
// its answer reached the reader, and numbers refused when they do not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedRunSuite.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "TraceTool.h"

namespace {

using testing_support::kAccessesOfACompleteRun;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::RunTraceTool;
using testing_support::ScratchFolder;
using testing_support::SimulatedRunSuite;
using testing_support::StagedProgram;
using testing_support::TraceToolRun;

class TraceToolConventions : public SimulatedRunSuite {
 protected:


  /// The timestamp of each line of the run's trace.
  static std::vector<std::int64_t> RunTimes() {
    const std::string trace = ReadFile(RunTrace());
    std::vector<std::int64_t> times;
    for (std::size_t at = 0; at < trace.size(); at = trace.find('\n', at) + 1) {
      times.push_back(std::stoll(trace.substr(at)));
    }
    return times;
  }

  ScratchFolder folder;
};


std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(TraceToolVersion, SaysItsNameAndVersion) {
  const ProgramResult result = RunTraceTool({"--version"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "quorvin-trace " QUORVIN_VERSION "\n");
  EXPECT_EQ(result.standardError, "");
}

// Every subcommand: "-" reads the trace from standard input, and its answer
// is the same as for the file; the waveforms go to standard output when no
// file is named, the same bytes as into a file.
TEST_F(TraceToolConventions, DashIsStandardInputAndNoOutputFileIsStandardOutput) {
  const std::string trace = ReadFile(RunTrace());
  const std::string file = (folder.Path() / "out").string();
  const std::vector<std::vector<std::string>> commands = {
      {"decode", "--accesses"},
      {"check"},
      {"vcd", "--pins"},
      {"wavejson", "--lines", "92-170"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> fromFile = command;
    fromFile.push_back(RunTrace());
    std::vector<std::string> fromInput = command;
    fromInput.push_back("-");
    const ProgramResult named = RunTraceTool(fromFile);
    ProgramRun pipedRun = TraceToolRun(fromInput);
    pipedRun.standardInput = trace;
    const ProgramResult piped = RunProgram(pipedRun);
    ASSERT_EQ(named.exitCode, 0) << named.standardError;
    EXPECT_EQ(piped.exitCode, 0) << piped.standardError;
    if (command[0] == "check") {
      EXPECT_EQ(piped.standardOutput,
                "standard input: the complete run: 2320 writes, 50 reads, every cycle and wait "
                "as expected\n");
      continue;
    }
    EXPECT_EQ(piped.standardOutput, named.standardOutput);
    if (command[0] == "vcd" || command[0] == "wavejson") {
      fromFile.insert(fromFile.end(), {"-o", file});
      ASSERT_EQ(RunTraceTool(fromFile).exitCode, 0);
      EXPECT_EQ(ReadFile(file), named.standardOutput);
    }
  }
  // A fault of standard input's trace is named as such.
  ProgramRun badRun = TraceToolRun({"decode", "-"});
  badRun.standardInput = "100 out 0378 00\n50 out 0378 01\n";
  const ProgramResult bad = RunProgram(badRun);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.standardError.rfind("quorvin-trace: standard input: line 2: timestamp 50", 0), 0U)
      << bad.standardError;
}

// An answer that cannot be written is a failure, whatever the answer was: a
// script that reads only the exit status must not take it for a pass.
TEST_F(TraceToolConventions, AnAnswerThatCannotBeWrittenIsExitTwo) {
  const std::string cutShort = folder.Write("cut.trace", "100 out 037A 04\n").string();
  const std::vector<std::vector<std::string>> commands = {
      {"decode", RunTrace()},
      {"check", RunTrace()},
      {"check", cutShort},
      {"vcd", RunTrace()},
      {"wavejson", RunTrace(), "--lines", "1-10"},
      {"--help"},
      {"--version"},
      {"check", "--help"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command.back());
    ProgramRun run = TraceToolRun(command);
    run.standardOutput = ProgramRun::Output::Failing;
    const ProgramResult result = RunProgram(run);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardError, "quorvin-trace: cannot write standard output\n");
  }
}

// Numbers that do not fit what they count, and windows that are not one:
// one short line, as the tool's own, exit 2 and no answer, where a parser's
// wrap-around would flatten every wait or its range would fill the screen.
TEST_F(TraceToolConventions, ANumberThatDoesNotFitIsRefusedInOneShortLine) {
  const std::string oneWindow =
      "Exactly 1 option from [--lines,--cycle,[Option Group: time window]] is required";
  const struct {
    std::vector<std::string> arguments;
    std::string saying;
  } cases[] = {
      {{"check", "--allowance", "99999999999999999999999"},
       "--allowance: Value 99999999999999999999999 not in range 0 to 1000000000"},
      {{"check", "--allowance", "abc"}, "--allowance: Value abc not in range"},
      {{"check", "--allowance", "-5"}, "--allowance: Value -5 not in range"},
      {{"check", "--allowance", "1000000001"}, "--allowance: Value 1000000001 not in range"},
      // Decimal digits alone: what CLI11 reads besides is no number here.
      {{"check", "--allowance", "0x10"}, "--allowance: Value 0x10 not in range"},
      {{"check", "--allowance", "true"}, "--allowance: Value true not in range"},
      {{"check", "--allowance", "+5"}, "--allowance: Value +5 not in range"},
      {{"wavejson", "--lines", "1_0"}, "--lines: Value 1_0 not in range"},
      {{"wavejson", "--from", "0", "--to", "99999999999999999999"},
       "--to: Value 99999999999999999999 not in range 0 to 4611686018427387904"},
      {{"wavejson", "--from", "x", "--to", "1"}, "--from: Value x not in range"},
      {{"wavejson", "--from", "9", "--to", "8"},
       "the window ends (--to 8) before it starts (--from 9)"},
      {{"wavejson", "--from", "9"}, "--from requires --to"},
      {{"wavejson", "--to", "9"}, "--to requires --from"},
      {{"wavejson", "--lines", "0-3"}, "--lines: Value 0 not in range 1 to"},
      {{"wavejson", "--lines", "170-92"}, "--lines: 170-92 ends before it starts"},
      {{"wavejson", "--lines", "92-"}, "--lines: Value  not in range"},
      {{"wavejson", "--lines", "1-2-3"}, "--lines: Value 2-3 not in range"},
      {{"wavejson", "--cycle", "0"}, "--cycle: Value 0 not in range"},
      {{"wavejson", "--lines", "1-2", "--cycle", "1"}, oneWindow + " and 2 were given"},
      {{"wavejson", "--lines", "1-2", "--from", "1", "--to", "2"}, oneWindow + " and 2 were given"},
      {{"wavejson"}, oneWindow},
      // A byte that would break the line, as the parser quotes it.
      {{"check", "--allowance", "1\n2"}, "--allowance: Value 1\\n2 not in range"},
      {{"decode", "x\ny"}, "The following argument was not expected: x\\ny"},
  };
  for (const auto& refused : cases) {
    std::vector<std::string> arguments = refused.arguments;
    arguments.insert(arguments.begin() + 1, RunTrace());
    SCOPED_TRACE(arguments.back());
    const ProgramResult result = RunTraceTool(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError.rfind("quorvin-trace: " + refused.saying, 0), 0U)
        << result.standardError;
    EXPECT_EQ(LineCount(result.standardError), 1U) << result.standardError;
    EXPECT_LT(result.standardError.size(), 120U) << result.standardError;
  }
  EXPECT_EQ(RunTraceTool({"check", "--allowance", "1000000000", RunTrace()}).exitCode, 0);
}

// A number is written in decimal, a leading 0 changing nothing, as in the
// port libraries' settings: 010 is ten, never the eight of C's octal.
TEST_F(TraceToolConventions, NumbersAreDecimalWhateverTheirLeadingZeros) {
  const struct {
    std::vector<std::string> zeros;
    std::vector<std::string> plain;
  } windows[] = {
      {{"--cycle", "010"}, {"--cycle", "10"}},
      {{"--lines", "013-091"}, {"--lines", "13-91"}},
      {{"--from", "00", "--to", "0100000"}, {"--from", "0", "--to", "100000"}},
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.zeros.back());
    std::vector<std::string> zeros = {"wavejson", RunTrace()};
    zeros.insert(zeros.end(), window.zeros.begin(), window.zeros.end());
    std::vector<std::string> plain = {"wavejson", RunTrace()};
    plain.insert(plain.end(), window.plain.begin(), window.plain.end());
    const ProgramResult withZeros = RunTraceTool(zeros);
    EXPECT_EQ(withZeros.exitCode, 0) << withZeros.standardError;
    EXPECT_NE(withZeros.standardOutput, "");
    EXPECT_EQ(withZeros.standardOutput, RunTraceTool(plain).standardOutput);
  }
  // The first write cycle's strobe (lines 89 to 90) made 10 ns short: an
  // allowance of 010 passes it, one of 9 does not.
  const std::vector<std::int64_t> times = RunTimes();
  ASSERT_EQ(times.size(), kAccessesOfACompleteRun);
  std::string trace = ReadFile(RunTrace());
  std::string shortStrobe;
  std::size_t at = 0;
  for (std::size_t line = 1; line <= times.size(); ++line) {
    const std::size_t end = trace.find('\n', at) + 1;
    const std::string rest = trace.substr(at, end - at);
    shortStrobe += line == 90 ? std::to_string(times[88] + 990) + rest.substr(rest.find(' '))
                              : rest;
    at = end;
  }
  const std::string path = folder.Write("short.trace", shortStrobe).string();
  EXPECT_EQ(RunTraceTool({"check", path, "--allowance", "010"}).exitCode, 0);
  EXPECT_EQ(RunTraceTool({"check", path, "--allowance", "9"}).exitCode, 1);
}

// A window that holds no access would draw a quiet bus that never was: the
// tool says so and writes nothing. The time window lies within the bring-up's
// 15 ms, between trace lines 5 and 6.
TEST_F(TraceToolConventions, AWindowWithoutAnAccessIsAnError) {
  const std::vector<std::int64_t> times = RunTimes();
  ASSERT_EQ(times.size(), kAccessesOfACompleteRun);
  const std::string from = std::to_string(times[4] - times[0] + 1000);
  const std::string to = std::to_string(times[5] - times[0] - 1000);
  const std::string out = (folder.Path() / "window.json").string();
  const struct {
    std::vector<std::string> window;
    std::string saying;
  } cases[] = {
      {{"--from", from, "--to", to}, "no port access from " + from + " ns to " + to + " ns"},
      {{"--lines", "2371-2400"}, "no port access on trace lines 2371 to 2400: the trace has 2370"},
      {{"--cycle", "36"}, "no bus cycle 36: the trace has 35"},
  };
  for (const auto& empty : cases) {
    SCOPED_TRACE(empty.saying);
    std::vector<std::string> arguments = {"wavejson", RunTrace(), "-o", out};
    arguments.insert(arguments.end(), empty.window.begin(), empty.window.end());
    const ProgramResult result = RunTraceTool(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardError.rfind("quorvin-trace: " + empty.saying, 0), 0U)
        << result.standardError;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// A window holds both its ends, and one that reaches past the trace's last
// line ends there: the foot names the lines drawn. A time window may be one
// instant, at an access.
TEST_F(TraceToolConventions, AWindowHoldsBothItsEnds) {
  const std::vector<std::int64_t> times = RunTimes();
  ASSERT_EQ(times.size(), kAccessesOfACompleteRun);
  // Lines 13 (the first write cycle's first access) and 91 (its last), as
  // times after the first access.
  const auto at = [&times](std::size_t line) { return std::to_string(times[line - 1] - times[0]); };
  ASSERT_LT(times[11], times[12]);
  ASSERT_LT(times[90], times[91]);
  const struct {
    std::vector<std::string> window;
    std::string lines;
  } cases[] = {
      {{"--lines", "2300-2400"}, "trace lines 2300 to 2370;"},
      {{"--lines", "2370"}, "trace lines 2370 to 2370;"},
      {{"--lines", "1-2370"}, "trace lines 1 to 2370;"},
      {{"--from", at(13), "--to", at(91)}, "trace lines 13 to 91;"},
      {{"--from", at(13), "--to", at(13)}, "trace lines 13 to 13;"},
      {{"--from", "0", "--to", "0"}, "trace lines 1 to 1;"},
  };
  for (const auto& window : cases) {
    std::vector<std::string> arguments = {"wavejson", RunTrace()};
    arguments.insert(arguments.end(), window.window.begin(), window.window.end());
    SCOPED_TRACE(arguments[3] + " " + arguments[arguments.size() - 1]);
    const ProgramResult result = RunTraceTool(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::string& json = result.standardOutput;
    EXPECT_NE(json.find(window.lines), std::string::npos)
        << json.substr(std::min(json.size(), json.rfind("\"foot\"")));
  }
}

}  // namespace
