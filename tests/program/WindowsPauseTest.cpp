// SPDX-License-Identifier: MIT
//
// The closing pause on Windows is the command processor's PAUSE, run by the C
// runtime's system() through COMSPEC. When it cannot run, the program says so
// on standard error; the run is otherwise the same. When the port library
// stops the run, the pause follows its line only on a console that closes
// with the program.

#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "StagedProgram.h"

namespace {

using testing_support::ConsoleText;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::StagedProgram;

constexpr const char* kNotInitialized = "IO driver is not initialized!\n";

struct PauseCase : testing_support::NamedCase {
  const char* commandProcessor;  ///< COMSPEC for the run; null: a file that is not there
  const char* exitStatus;        ///< what it ends with
  const char* report;            ///< what the program says on standard error
};

class PauseThatCannotRun : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseThatCannotRun, IsReportedOnStandardError) {
  const PauseCase& c = GetParam();
  const StagedProgram staged;
  const std::string commandProcessor = c.commandProcessor != nullptr
                                           ? std::string(c.commandProcessor)
                                           : (staged.Folder().Path() / "no-such-cmd.exe").string();
  const ProgramResult result =
      staged.Run({{"COMSPEC", commandProcessor}, {"EXIT_STATUS", c.exitStatus}});
  EXPECT_EQ(result.exitCode, 1);
  // No prompt: nothing ran that could print one.
  EXPECT_EQ(result.standardOutput, ConsoleText(kNotInitialized));
  EXPECT_EQ(result.standardError, ConsoleText(c.report));
}

INSTANTIATE_TEST_SUITE_P(
    CommandProcessors, PauseThatCannotRun,
    ::testing::Values(
        PauseCase{"NotThere", nullptr, "0",
                  "quorvin-probe: the pause did not run: the command processor could not be "
                  "started: No such file or directory\n"},
        PauseCase{"EndsWithAnError", QUORVIN_COMMAND_PROCESSOR_WITHOUT_PAUSE, "9009",
                  "quorvin-probe: the pause did not run: the command processor ended with exit "
                  "status 9009\n"},
        // An access violation: exception codes are given in hexadecimal.
        PauseCase{"Crashes", QUORVIN_COMMAND_PROCESSOR_WITHOUT_PAUSE, "0xC0000005",
                  "quorvin-probe: the pause did not run: the command processor ended with exit "
                  "status 0xC0000005\n"}),
    testing_support::CaseName{});

struct StopCase : testing_support::NamedCase {
  ProgramRun::Console console;
  bool waits;
};

class StopOnAConsole : public ::testing::TestWithParam<StopCase> {};

// Started from Explorer, the program is alone on a console that closes when
// it ends: the library's line would be gone before it could be read.
TEST_P(StopOnAConsole, WaitsForTheKeyAfterTheLineOnlyWhereTheConsoleClosesWithIt) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_SIM_STATUS", "bad"}, {"QUORVIN_TRACE", staged.TracePath().string()}};
  run.console = GetParam().console;
  run.errorsWithOutput = true;  // to see the line come before the prompt
  run.standardInput = "x";
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  const std::string line = ConsoleText(
      "io (simulated programmer): QUORVIN_SIM_STATUS=\"bad\" is not a byte value (0x00 to "
      "0xFF, hexadecimal after 0x)\n");
  EXPECT_EQ(result.standardOutput, GetParam().waits ? line + testing_support::PausePrompt() : line);
}

INSTANTIATE_TEST_SUITE_P(Consoles, StopOnAConsole,
                         ::testing::Values(StopCase{{"OfItsOwn"}, ProgramRun::Console::Own, true},
                                           StopCase{
                                               {"Shared"}, ProgramRun::Console::Shared, false}),
                         testing_support::CaseName{});

}  // namespace
