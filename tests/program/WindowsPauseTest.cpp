// SPDX-License-Identifier: MIT
//
// The closing pause on Windows is the command processor's PAUSE, run by the C
// runtime's system() through COMSPEC. When it cannot run, the program says so
// on standard error; the run is otherwise the same.

#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "StagedProgram.h"

namespace {

using testing_support::ConsoleText;
using testing_support::ProgramResult;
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

}  // namespace
