// SPDX-License-Identifier: MIT
//
// The built program run as a user runs it, from a folder of its own with the
// port library of each case beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "trace/RunCheck.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Describe;
using testing_support::kAccessesOfACompleteRun;
using testing_support::kLibraryFile;
using testing_support::OutputEndingInPause;
using testing_support::PortLibrary;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadTrace;
using testing_support::ScratchFolder;
using testing_support::StagedProgram;
using testing_support::TracedAccess;

constexpr const char* kDefaultReport = testing_support::kDefaultSimulatedReport;

// The expected console text ends in the pause's prompt (on Windows, the
// command processor's); make sure the program really prints one after its
// report, apart from what the other tests compare with.
TEST(ProgramConsole, ThePauseAfterTheReportAsksForAKey) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string output = staged.Run().standardOutput;
  const std::size_t lastLine = output.find("#3: ");
  const std::size_t prompt = output.find("Press any key to continue");
  ASSERT_NE(lastLine, std::string::npos) << output;
  ASSERT_NE(prompt, std::string::npos) << output;
  EXPECT_GT(prompt, lastLine) << output;
}

TEST(ProgramBringUp, ResetsThePortThenBringsTheProgrammerUp) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(kDefaultReport));
  EXPECT_EQ(result.standardError, "");

  // The port reset, then the bring-up; status reads show the idle lines.
  std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  trace.resize(std::min<std::size_t>(trace.size(), 11));
  EXPECT_EQ(Describe(trace),
            "out 0378 00\nout 0379 00\nout 037A 09\nout 037A 09\n"
            "out 037A 04\nin 0379 C7\nout 0378 01\nin 0379 C7\n"
            "out 037A 0D\nout 0378 00\nout 037A 09\n");
}

TEST(ProgramBringUp, LetsTheProgrammerSettleForFifteenMilliseconds) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ASSERT_EQ(staged.Run().exitCode, 0);
  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  ASSERT_GE(trace.size(), 6U);
  // Raising control bit 2, then the first status reading.
  EXPECT_GE(trace[5].nanoseconds - trace[4].nanoseconds,
            15000000 - trace::kWaitAllowanceNanoseconds);
}

TEST(ProgramBringUp, IgnoresItsArguments) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult plain = staged.Run();
  const std::string plainTrace = Describe(ReadTrace(staged.TracePath()));
  // A file dropped on the program's icon comes as its path.
  const std::string droppedFile = (staged.Folder().Path() / "chip.bin").string();
  const ProgramResult withArguments = staged.Run({}, {"0x278", "help", droppedFile});
  EXPECT_EQ(withArguments.exitCode, plain.exitCode);
  EXPECT_EQ(withArguments.standardOutput, plain.standardOutput);
  EXPECT_EQ(Describe(ReadTrace(staged.TracePath())), plainTrace);
}

struct InformationCase : testing_support::NamedCase {
  const char* argument;
  const char* startOfText;
  const char* written;  ///< what the line for a failed write names
};

class ProgramInformation : public ::testing::TestWithParam<InformationCase> {};

// Help must never bring the programmer up: the probes send chip commands.
TEST_P(ProgramInformation, IsPrintedWithoutTouchingThePortOrPausing) {
  const InformationCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run({}, {"0x278", c.argument});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput.rfind(testing_support::ConsoleText(c.startOfText), 0), 0U)
      << result.standardOutput;
  EXPECT_EQ(result.standardOutput.find("Press any key"), std::string::npos) << "it paused";
  EXPECT_EQ(result.standardError, "");
  EXPECT_FALSE(fs::exists(staged.TracePath())) << "a port was touched";
}

// Help that did not reach its reader is a failed request, and the line says
// what was lost: no report was asked for.
TEST_P(ProgramInformation, ThatCannotBeWrittenFailsNamingWhatWasLost) {
  const InformationCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.command.push_back(c.argument);
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  run.standardOutput = ProgramRun::Output::Failing;
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            testing_support::ConsoleText(std::string("quorvin-probe: cannot write ") + c.written +
                                         ": No space left on device\n"));
  EXPECT_FALSE(fs::exists(staged.TracePath())) << "a port was touched";
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramInformation,
    ::testing::Values(InformationCase{"Help", "--help", "Usage: quorvin-probe", "the help"},
                      InformationCase{"ShortHelp", "-h", "Usage: quorvin-probe", "the help"},
                      InformationCase{"WindowsHelp", "/?", "Usage: quorvin-probe", "the help"},
                      InformationCase{"Version", "--version", "quorvin-probe 1.0\n",
                                      "the version"}),
    testing_support::CaseName{});

struct OptionCase : testing_support::NamedCase {
  const char* argument;
  const char* shown;  ///< as the refusal line names it
};

class ProgramOption : public ::testing::TestWithParam<OptionCase> {};

// An option that is not one would otherwise be ignored, and the run would
// send the protection command to a user who tried to change what is sent;
// before the help or after it, it is refused all the same.
TEST_P(ProgramOption, ThatItDoesNotTakeStopsItBeforeTheLibraryIsLoaded) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const OptionCase& c = GetParam();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"chip.bin", c.argument, "--help"},
        std::vector<std::string>{"--help", c.argument}}) {
    SCOPED_TRACE(arguments.front());
    const ProgramResult result = staged.Run({}, arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "") << "it paused, ran or helped";
    EXPECT_EQ(result.standardError,
              testing_support::ConsoleText(std::string("quorvin-probe: ") + c.shown +
                                           " is not an option: the tool takes none (see --help) "
                                           "and has touched no port\n"));
    EXPECT_FALSE(fs::exists(staged.TracePath())) << "a port was touched";
  }
}

// Windows programs take options after "/" as well. An argument that would
// break the line or act on the terminal is named escaped.
const OptionCase kOptionsNotTaken[] = {
    {{"ReadOnly"}, "--read-only", "--read-only"},
    {{"Port"}, "--port", "--port"},
    {{"ShortV"}, "-v", "-v"},
    {{"DryRun"}, "--dry-run", "--dry-run"},
    {{"TwoDashes"}, "--", "--"},
    {{"DashAndLineBreak"}, "-\n", "-\\n"},
    {{"ClearScreenSequence"}, "--\x1b[2J", "--\\x1b[2J"},
#ifdef _WIN32
    {{"SlashDryRun"}, "/dry-run", "/dry-run"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Arguments, ProgramOption, ::testing::ValuesIn(kOptionsNotTaken),
                         testing_support::CaseName());

TEST(ProgramConsole, AReportThatCannotBeWrittenFailsTheRunAfterThePause) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  run.standardOutput = ProgramRun::Output::Failing;
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            testing_support::ConsoleText(
                "quorvin-probe: cannot write the report: No space left on device\n"));
  EXPECT_EQ(ReadTrace(staged.TracePath()).size(), kAccessesOfACompleteRun)
      << "the run itself went through";
}

// Started with standard output closed, the program must not let the next
// file it opens (the trace, the port device) become its standard output.
TEST(ProgramConsole, WithStandardOutputClosedNothingElseBecomesIt) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  run.standardOutput = ProgramRun::Output::Closed;
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(testing_support::ReadFile(staged.TracePath()).find("Initialized"), std::string::npos)
      << "the report went into the trace";
  EXPECT_EQ(ReadTrace(staged.TracePath()).size(), kAccessesOfACompleteRun);
}

TEST(ProgramBringUp, PauseTakesOneKeyFromStandardInput) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.standardInput = "xyz";
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(kDefaultReport));
}

struct UnusableCase : testing_support::NamedCase {
  fs::path library;  ///< empty: no library at all
  const char* fakeLibraryText;
};

class ProgramWithoutUsablePort : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(ProgramWithoutUsablePort, SaysSoTouchesNoPortAndFails) {
  const UnusableCase& c = GetParam();
  StagedProgram staged(c.library);
  if (c.fakeLibraryText != nullptr) {
    staged.PlaceLibraryText(c.fakeLibraryText);
  }
  const ProgramResult result = staged.Run();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause("IO driver is not initialized!\n"));
  EXPECT_EQ(result.standardError, "");
  EXPECT_FALSE(fs::exists(staged.TracePath())) << "a port was touched";
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, ProgramWithoutUsablePort,
    ::testing::Values(UnusableCase{"NoLibrary", {}, nullptr},
                      UnusableCase{"NotALoadableLibrary", {}, "this is not a shared library\n"},
                      UnusableCase{"WithoutIsDriverInstalled",
                                   QUORVIN_SIM_WITHOUT_IS_DRIVER_INSTALLED, nullptr},
                      UnusableCase{"WithoutPortOut", QUORVIN_SIM_WITHOUT_PORT_OUT, nullptr},
                      UnusableCase{"WithoutPortIn", QUORVIN_SIM_WITHOUT_PORT_IN, nullptr}),
    testing_support::CaseName{});

TEST(ProgramBringUp, ALibraryInTheWorkingDirectoryIsNotLoaded) {
  const StagedProgram staged;
  const ScratchFolder elsewhere;
  elsewhere.Copy(QUORVIN_SIM_LIBRARY, kLibraryFile);
  ProgramRun run = staged.NewRun();
  run.workingDirectory = elsewhere.Path();
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause("IO driver is not initialized!\n"));
}

#if !defined(_WIN32)
// The dynamic loader takes an empty entry of LD_LIBRARY_PATH for the current
// directory; what the user sets there is theirs to choose.
TEST(ProgramBringUp, AnEmptyEntryOfTheLibraryPathIsTheWorkingDirectory) {
  const StagedProgram staged;
  const ScratchFolder elsewhere;
  elsewhere.Copy(QUORVIN_SIM_LIBRARY, kLibraryFile);
  for (const char* path : {":", "/nonexistent:", ":/nonexistent"}) {
    ProgramRun run = staged.NewRun();
    run.workingDirectory = elsewhere.Path();
    run.portLibrary = PortLibrary::OnLibraryPath(path, elsewhere.Path() / kLibraryFile);
    const ProgramResult result = testing_support::RunProgram(run);
    EXPECT_EQ(result.exitCode, 0) << path;
    EXPECT_EQ(result.standardOutput, OutputEndingInPause(kDefaultReport)) << path;
  }
}
#endif

}  // namespace
