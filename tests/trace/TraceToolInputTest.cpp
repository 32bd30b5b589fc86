// SPDX-License-Identifier: MIT
//
// quorvin-trace on input no run makes whole: a last line cut short, input
// that never ends or is no trace at all, and outputs that would write over
// the trace they are made from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedRunSuite.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "TraceTool.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::RunTraceTool;
using testing_support::ScratchFolder;
using testing_support::SimulatedRunSuite;
using testing_support::StagedProgram;
using testing_support::TraceToolRun;

class TraceToolInput : public SimulatedRunSuite {
 protected:


  /// Runs `script` with sh, the tool as $0's first argument ("$1").
  static ProgramResult Shell(const std::string& script, const std::filesystem::path& in) {
    ProgramRun run(testing_support::PortLibrary::NotLoaded());
    run.command = {"/bin/sh", "-c", script, "sh", QUORVIN_TRACE_TOOL};
    run.workingDirectory = in;
    return RunProgram(run);
  }

  ScratchFolder folder;
};


// A run cut short by a full disk or a size limit ends in a cut line: every
// command reads the trace up to it and names the cut. Decoded and drawn, it
// is what came before; checked, it is where the run stopped.
TEST_F(TraceToolInput, ACutLastLineIsReadUpToIt) {
  const std::string run = ReadFile(RunTrace());
  const std::string wholeRunCut =
      folder.Write("whole.trace", run + "9999999999999 out 03").string();
  const std::string lastLine = run.substr(run.rfind('\n', run.size() - 2) + 1);
  const std::string shortRunCut =
      folder.Write("short.trace", run.substr(0, run.size() - lastLine.size()) + "99999 out 037")
          .string();
  const auto cutAt = [](const std::string& path, int line) {
    return "quorvin-trace: " + path + ": the trace ends in a cut line at line " +
           std::to_string(line) + "\n";
  };
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"decode", "--accesses"}, {"vcd", "--pins"}, {"wavejson", "--cycle", "35"}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> onWhole = command;
    onWhole.push_back(RunTrace());
    std::vector<std::string> onCut = command;
    onCut.push_back(wholeRunCut);
    const ProgramResult whole = RunTraceTool(onWhole);
    const ProgramResult cut = RunTraceTool(onCut);
    EXPECT_EQ(cut.exitCode, 0);
    EXPECT_EQ(cut.standardOutput, whole.standardOutput);
    EXPECT_EQ(cut.standardError, cutAt(wholeRunCut, 2371));
  }
  const ProgramResult afterTheRun = RunTraceTool({"check", wholeRunCut});
  EXPECT_EQ(afterTheRun.exitCode, 1);
  EXPECT_EQ(afterTheRun.standardOutput,
            wholeRunCut + ": line 2371: expected the end of the run, found a cut line\n");
  EXPECT_EQ(afterTheRun.standardError, cutAt(wholeRunCut, 2371));
  const ProgramResult withinTheRun = RunTraceTool({"check", shortRunCut});
  EXPECT_EQ(withinTheRun.exitCode, 1);
  EXPECT_EQ(withinTheRun.standardOutput.rfind(
                shortRunCut + ": line 2369: the trace ends here, within chip access off", 0),
            0U)
      << withinTheRun.standardOutput;
  EXPECT_EQ(withinTheRun.standardError, cutAt(shortRunCut, 2370));
}

// Input that never ends, or is no trace at all, ends the reading at its
// first line that is no trace line: one line and exit 2, within a memory
// limit far below what reading it whole would take, however long it goes.
TEST_F(TraceToolInput, EndlessInputEndsInOneLineWithinAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: a memory limit means "
                  "nothing under it";
#endif
  // 128 MiB of address space: the program and its libraries, the most
  // accesses a trace may have and a block of input.
  const std::string limit = "ulimit -v 131072; ";
  const struct {
    std::string script;
    std::string saying;
  } inputs[] = {
      {"\"$1\" check /dev/zero",
       "quorvin-trace: /dev/zero: line 1: byte 0x00 is not text: this is not a port trace\n"},
      {"yes | \"$1\" check -",
       "quorvin-trace: standard input: line 1: no timestamp in nanoseconds; expected "
       "\"<nanoseconds> out|in <port> <value>\"\n"},
      {"yes '0 out 0378 00' | \"$1\" decode -",
       "quorvin-trace: standard input: line 2097153: a trace has at most 2097152 lines, those "
       "of over 880 complete runs\n"},
      {"tr '\\0' 0 </dev/zero | \"$1\" vcd -",
       "quorvin-trace: standard input: line 1: longer than any trace line (31 characters): this "
       "is not a port trace\n"},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.script);
    const ProgramResult result = Shell(limit + input.script, folder.Path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, input.saying);
  }
}

// A timing diagram holds its steps whole until it is written: a window of
// more accesses than a diagram shows is refused in one line, and one of the
// most it shows, in the longest trace there may be, stays within the memory
// limit the reading keeps.
TEST_F(TraceToolInput, AWindowLongerThanADiagramShowsIsRefusedWithinAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: a memory limit means "
                  "nothing under it";
#endif
  ASSERT_EQ(Shell("yes '0 out 037A 04' | head -n 2097152 >longest.trace", folder.Path()).exitCode,
            0);
  const std::string limit = "ulimit -v 131072; ";
  const std::string tooLong =
      "quorvin-trace: the window holds 5001 port accesses; a timing diagram shows at most 5000 "
      "(vcd shows any span)\n";
  const struct {
    std::string window;
    int exitCode;
    std::string saying;
  } windows[] = {
      {"--lines 1-5000", 0, ""},
      {"--lines 2092153-2097152", 0, ""},
      {"--from 0 --to 4999", 0, ""},
      {"--lines 1-5001", 2, tooLong},
      {"--from 0 --to 5000", 2, tooLong},
      {"--lines 1-200000", 2,
       "quorvin-trace: the window holds 200000 port accesses; a timing diagram shows at most "
       "5000 (vcd shows any span)\n"},
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.window);
    const std::filesystem::path json = folder.Path() / "window.json";
    const ProgramResult result =
        Shell(limit + "\"$1\" wavejson longest.trace -o window.json " + window.window,
              folder.Path());
    EXPECT_EQ(result.exitCode, window.exitCode);
    EXPECT_EQ(result.standardError, window.saying);
    EXPECT_EQ(std::filesystem::exists(json), window.exitCode == 0);
    if (window.exitCode == 0) {
      EXPECT_NE(ReadFile(json).find("; one step per port access"), std::string::npos);
    }
    std::filesystem::remove(json);
  }
}

// Decoding holds every cycle: a trace of the most lines, each a cycle of its
// own (a status read), takes more than the reading's memory limit. The tool
// says so in one line, as for a trace it cannot read, instead of aborting.
TEST_F(TraceToolInput, ATraceTooLargeToDecodeWithinAMemoryLimitIsSaidInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: a memory limit means "
                  "nothing under it";
#endif
  ASSERT_EQ(
      Shell("yes '0 in 0379 87' | head -n 2097152 >reads.trace", folder.Path()).exitCode, 0);
  const std::string limit = "ulimit -v 131072; ";
  for (const std::string command : {"decode reads.trace", "wavejson --cycle 1 reads.trace"}) {
    SCOPED_TRACE(command);
    const ProgramResult result = Shell(limit + "\"$1\" " + command, folder.Path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError,
              "quorvin-trace: reads.trace: not enough memory to decode it: a trace of this many "
              "cycles needs more than this process may take\n");
  }
}

// An output named as the trace it is made from, by its own name, through a
// link or a second name, or as the file standard input reads, is refused
// before anything is written: the trace stays as it was.
TEST_F(TraceToolInput, AnOutputOverItsOwnTraceIsRefused) {
  const std::string trace = ReadFile(RunTrace());
  folder.Write("run.trace", trace);
  std::filesystem::create_symlink("run.trace", folder.Path() / "link.trace");
  std::filesystem::create_hard_link(folder.Path() / "run.trace", folder.Path() / "second.trace");
  const struct {
    const char* script;
    const char* output;
  } commands[] = {
      {"\"$1\" vcd run.trace -o run.trace", "run.trace"},
      {"\"$1\" vcd run.trace -o ./run.trace", "./run.trace"},
      {"\"$1\" vcd run.trace -o link.trace", "link.trace"},
      {"\"$1\" vcd link.trace -o second.trace", "second.trace"},
      {"\"$1\" vcd run.trace -o out.vcd --gtkw link.trace", "link.trace"},
      {"\"$1\" wavejson --cycle 8 run.trace -o second.trace", "second.trace"},
      {"\"$1\" vcd - -o link.trace <run.trace", "link.trace"},
      {"\"$1\" wavejson --cycle 8 /dev/stdin -o run.trace <second.trace", "run.trace"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.script);
    const ProgramResult result = Shell(command.script, folder.Path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardError.rfind(std::string("quorvin-trace: ") + command.output +
                                             ": the output would write over the trace ",
                                         0),
              0U)
        << result.standardError;
    EXPECT_EQ(ReadFile(folder.Path() / "run.trace"), trace);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.vcd"));
  }
}

}  // namespace
