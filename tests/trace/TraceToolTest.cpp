// quorvin-trace run as a user runs it, on the trace of a complete run of the
// built program on the simulated programmer, and on traces changed from it.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "StagedProgram.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::ScratchFolder;
using testing_support::StagedProgram;

ProgramResult Tool(std::vector<std::string> arguments) {
  testing_support::ProgramRun run;
  run.command = {QUORVIN_TRACE_TOOL};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  return testing_support::RunProgram(run);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

/// The trace of one complete run, shared by the tests.
class TraceToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    staged = new StagedProgram(QUORVIN_SIM_LIBRARY);
    ASSERT_EQ(staged->Run().exitCode, 0);
    runLines = new std::vector<std::string>(Lines(ReadFile(staged->TracePath())));
    ASSERT_EQ(runLines->size(), 2370U);
  }
  static void TearDownTestSuite() {
    delete runLines;
    delete staged;
  }

  std::string RunTrace() const { return staged->TracePath().string(); }

  /// Writes `lines` as a trace file of the test's own.
  std::string Trace(const std::vector<std::string>& lines) const {
    return folder.Write("changed.trace", Joined(lines)).string();
  }

  /// The index of the first line of the run that ends with `ending`.
  static std::size_t FirstEndingIn(const std::string& ending) {
    for (std::size_t i = 0; i < runLines->size(); ++i) {
      const std::string& line = (*runLines)[i];
      if (line.size() >= ending.size() &&
          line.compare(line.size() - ending.size(), ending.size(), ending) == 0) {
        return i;
      }
    }
    ADD_FAILURE() << "no line ends in " << ending;
    return 0;
  }

  static std::int64_t Time(const std::string& line) { return std::stoll(line); }

  static std::string WithTime(const std::string& line, std::int64_t time) {
    return std::to_string(time) + line.substr(line.find(' '));
  }

  static StagedProgram* staged;
  static std::vector<std::string>* runLines;
  ScratchFolder folder;
};

StagedProgram* TraceToolTest::staged = nullptr;
std::vector<std::string>* TraceToolTest::runLines = nullptr;

TEST_F(TraceToolTest, CheckAcceptsTheCompleteRun) {
  const ProgramResult result = Tool({"check", RunTrace()});
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  EXPECT_EQ(result.standardOutput,
            RunTrace() +
                ": the complete run: 2320 writes, 50 reads, every cycle and wait as "
                "expected\n");
  EXPECT_EQ(result.standardError, "");
}

TEST_F(TraceToolTest, CheckNamesTheFirstDifferenceAndWhereItIs) {
  struct Change {
    const char* name;
    std::vector<std::string> lines;
    std::string saying;
  };
  std::vector<Change> changes;
  {
    // One byte of the first write cycle's data changed: 0xAA to 0xAB.
    std::vector<std::string> lines = *runLines;
    const std::size_t byte = FirstEndingIn(" out 0378 AA");
    lines[byte].back() = 'B';
    changes.push_back({"OneChangedByte", lines,
                       "line " + std::to_string(byte + 1) +
                           ": expected write 0x05555 <- 0xAA (probe 1, cycle 2 of 9), found "
                           "write 0x05555 <- 0xAB: the byte on the data lines"});
  }
  {
    // The first write strobe falls 0.7 us early.
    std::vector<std::string> lines = *runLines;
    const std::size_t fall = FirstEndingIn(" out 037A 07");
    lines[fall] = WithTime(lines[fall], Time(lines[fall - 1]) + 300);
    changes.push_back({"ShortStrobe", lines,
                       "line " + std::to_string(fall + 1) +
                           ": the write strobe of write 0x05555 <- 0xAA (probe 1, cycle 2 of 9) "
                           "lasted 0.300 us (from line " +
                           std::to_string(fall) + "); expected at least 1.000 us"});
  }
  {
    // The 20 ms after the first command shortened to 10 ms.
    std::vector<std::string> lines = *runLines;
    std::size_t after = 1;
    while (Time(lines[after]) - Time(lines[after - 1]) < 19000000) {
      ++after;
    }
    for (std::size_t i = after; i < lines.size(); ++i) {
      lines[i] = WithTime(lines[i], Time(lines[i]) - 10000000);
    }
    const std::int64_t gap = Time(lines[after]) - Time(lines[after - 1]);
    std::string fraction = std::to_string(gap % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    changes.push_back({"ShortCommandWait", lines,
                       "line " + std::to_string(after + 1) +
                           ": the wait after write 0x05555 <- 0xF0 (probe 1, cycle 4 of 9) "
                           "lasted " +
                           std::to_string(gap / 1000) + "." + fraction + " us (from line " +
                           std::to_string(after) + "); expected at least 20000.000 us"});
  }
  {
    std::vector<std::string> lines = *runLines;
    lines.pop_back();
    changes.push_back(
        {"CutShort", lines, "line 2369: the trace ends here; expected chip access off (probe 3"});
  }
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::string path = Trace(change.lines);
    const ProgramResult result = Tool({"check", path});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput.rfind(path + ": " + change.saying, 0), 0U)
        << result.standardOutput;
    EXPECT_EQ(Lines(result.standardOutput).size(), 1U);
  }
}

TEST_F(TraceToolTest, DecodeShowsEveryCommandAndWithAccessesEveryLineOnce) {
  const ProgramResult plain = Tool({"decode", RunTrace()});
  ASSERT_EQ(plain.exitCode, 0) << plain.standardError;
  std::vector<std::string> commands;
  for (const std::string& line : Lines(plain.standardOutput)) {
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

  // The long waits show with the line they end at: the bring-up's 15 ms and
  // the 20 ms after each of the six commands.
  std::vector<std::string> waitEnds;
  const std::regex longWait(R"(.*  wait (\d+)\.\d{3} us until line (\d+))");
  for (const std::string& line : Lines(plain.standardOutput)) {
    std::smatch match;
    if (std::regex_match(line, match, longWait) && std::stol(match[1]) >= 15000) {
      waitEnds.push_back((*runLines)[std::stoul(match[2]) - 1]);
    }
  }
  std::vector<std::string> expectedEnds;
  for (std::size_t i = 1; i < runLines->size(); ++i) {
    if (Time((*runLines)[i]) - Time((*runLines)[i - 1]) >= 15000000) {
      expectedEnds.push_back((*runLines)[i]);
    }
  }
  EXPECT_EQ(expectedEnds.size(), 7U);
  EXPECT_EQ(waitEnds, expectedEnds);

  const ProgramResult detailed = Tool({"decode", "--accesses", RunTrace()});
  ASSERT_EQ(detailed.exitCode, 0);
  std::vector<std::string> accesses;
  const std::regex access(
      R"( *-?\d+\.\d{3} us  line +(\d+)  +((out|in) 0[0-9A-F]{3} [0-9A-F]{2}))");
  for (const std::string& line : Lines(detailed.standardOutput)) {
    std::smatch match;
    if (std::regex_match(line, match, access)) {
      accesses.push_back(match[1].str() + " " + match[2].str());
    }
  }
  ASSERT_EQ(accesses.size(), runLines->size());
  for (std::size_t i = 0; i < accesses.size(); ++i) {
    EXPECT_EQ(accesses[i], std::to_string(i + 1) + (*runLines)[i].substr((*runLines)[i].find(' ')))
        << "each access once, in order";
  }
}

TEST_F(TraceToolTest, WaveformsGoToTheirFilesOrToStandardOutput) {
  const std::string vcd = (folder.Path() / "run.vcd").string();
  const std::string pins = (folder.Path() / "pins.vcd").string();
  const std::string json = (folder.Path() / "window.json").string();
  ASSERT_EQ(Tool({"vcd", RunTrace(), "-o", vcd}).exitCode, 0);
  ASSERT_EQ(Tool({"vcd", "--pins", RunTrace(), "-o", pins}).exitCode, 0);
  ASSERT_EQ(Tool({"wavejson", RunTrace(), "--from", "0", "--to", "20000000", "-o", json}).exitCode,
            0);
  EXPECT_NE(ReadFile(vcd).find("$var wire 8 D data [7:0] $end"), std::string::npos);
  EXPECT_NE(ReadFile(pins).find("$var wire 1 A pin1_hold $end"), std::string::npos);
  EXPECT_NE(ReadFile(json).find("trace lines 1 to 249;"), std::string::npos) << ReadFile(json);
  const ProgramResult toOutput = Tool({"vcd", RunTrace(), "-o", "-"});
  EXPECT_EQ(toOutput.exitCode, 0);
  EXPECT_EQ(toOutput.standardOutput, ReadFile(vcd));
}

TEST_F(TraceToolTest, AnOutputThatCannotBeMadeIsNamed) {
  const std::string path = (folder.Path() / "no-such-folder" / "run.vcd").string();
  const ProgramResult result = Tool({"vcd", RunTrace(), "-o", path});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.standardError,
            "quorvin-trace: cannot create " + path + ": No such file or directory\n");
}

// Every subcommand on input it cannot read: one line naming the file and the
// trace line, exit status 2, nothing on standard output.
TEST_F(TraceToolTest, BadInputIsOneMessageAndExitTwo) {
  const std::string truncated =
      folder.Write("truncated.trace", "100 out 0378 00\n200 out 037A 0").string();
  const std::string backwards =
      folder.Write("backwards.trace", "100 out 0378 00\n200 out 037A 09\n150 out 0378 01\n")
          .string();
  const std::string binary = folder.Copy(QUORVIN_TRACE_TOOL, "binary.trace").string();
  const std::string missing = (folder.Path() / "missing.trace").string();
  const struct {
    std::string path;
    std::string message;
  } inputs[] = {
      {truncated, truncated + ": line 2: no line end: the trace is cut short"},
      {backwards, backwards + ": line 3: timestamp 150 is earlier than 200 on line 2"},
      {binary, binary + ": line 1: byte 0x7F is not text"},
      {missing, "cannot open " + missing + ": No such file or directory"},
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
      const ProgramResult result = Tool(command);
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_EQ(result.standardOutput, "");
      EXPECT_EQ(result.standardError.rfind("quorvin-trace: " + input.message, 0), 0U)
          << result.standardError;
      EXPECT_EQ(Lines(result.standardError).size(), 1U);
    }
  }
}

TEST(TraceTool, EverySubcommandHasItsHelp) {
  for (const char* command : {"decode", "check", "vcd", "wavejson"}) {
    SCOPED_TRACE(command);
    const ProgramResult result = Tool({command, "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.standardOutput.find(std::string("quorvin-trace ") + command),
              std::string::npos)
        << result.standardOutput;
    EXPECT_NE(result.standardOutput.find("TRACE"), std::string::npos);
  }
  const ProgramResult overview = Tool({"--help"});
  EXPECT_EQ(overview.exitCode, 0);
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
    const ProgramResult result = Tool(arguments);
    EXPECT_EQ(result.exitCode, 2) << result.standardError;
    EXPECT_NE(result.standardError, "");
  }
}

}  // namespace
