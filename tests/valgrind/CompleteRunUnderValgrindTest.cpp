// SPDX-License-Identifier: MIT
//
// A complete run of the built program, traced, under valgrind's memcheck: no
// invalid access and no memory definitely lost. The driver, never destroyed,
// stays reachable to the end.

#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "TracePrefix.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::StagedProgram;

TEST(CompleteRunUnderValgrind, LosesNoMemoryAndMakesNoInvalidAccess) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.command = {QUORVIN_VALGRIND,     "--quiet",
                 "--leak-check=full",  "--errors-for-leak-kinds=definite",
                 "--error-exitcode=1", staged.ProgramPath().string()};
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, "") << "memcheck's report";
  EXPECT_EQ(result.standardOutput,
            testing_support::OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(testing_support::ReadTrace(staged.TracePath()).size(),
            testing_support::kAccessesOfACompleteRun);
}

}  // namespace
