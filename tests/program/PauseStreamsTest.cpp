// SPDX-License-Identifier: MIT
//
// The closing pause on standard streams it cannot use as a terminal's: the
// built program run from a shell that sets the streams up.

#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"

namespace {

using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::StagedProgram;

const std::string kReport = testing_support::kDefaultSimulatedReport;
const std::string kShown = OutputEndingInPause(kReport);
// bash's ulimit -f counts in KiB; the file holds filler up to the bytes that fit.
constexpr std::size_t kLimit = 1024;
constexpr char kFailureLine[] = "quorvin-probe: cannot write the report: ";

// Standard output a file already at a size limit (ulimit -f): the report
// cannot be written, and the run says so and fails, whether SIGXFSZ was at
// its default, which would end the program without a word, or the program
// was started with it ignored. (A limit of 0 would keep the captured
// standard error from holding the line too.)
struct ReportLimitCase : testing_support::NamedCase {
  const char* shellSetUp;
};

class ReportAtASizeLimit : public ::testing::TestWithParam<ReportLimitCase> {};

TEST_P(ReportAtASizeLimit, FailsTheRunWithTheCause) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string filler(kLimit, '.');
  const auto output = staged.Folder().Write("stdout", filler);
  ProgramRun run = staged.NewRun();
  run.command = {"bash", "-c",
                 std::string(GetParam().shellSetUp) + " ulimit -f 1 && exec \"$0\" >>\"$1\"",
                 staged.ProgramPath().string(), output.string()};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError, std::string(kFailureLine) + "File too large\n");
  EXPECT_EQ(testing_support::ReadFile(output), filler);
}

INSTANTIATE_TEST_SUITE_P(Limits, ReportAtASizeLimit,
                         ::testing::Values(ReportLimitCase{{"SignalAtItsDefault"}, ""},
                                           ReportLimitCase{{"SignalIgnored"}, "trap '' XFSZ &&"}),
                         testing_support::CaseName{});

// Standard output a file that reaches a size limit (ulimit -f, with SIGXFSZ
// ignored so that the write fails) after the report: the pause's prompt, or
// the line end after its key, is what cannot be written. The run fails as for
// any output that did not get there.
struct LimitCase : testing_support::NamedCase {
  std::size_t fits;  ///< bytes of the program's output below the limit
};

class PromptAtASizeLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PromptAtASizeLimit, FailsTheRunAfterThePause) {
  const std::size_t fits = GetParam().fits;
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string filler(kLimit - fits, '.');
  const auto output = staged.Folder().Write("stdout", filler);
  ProgramRun run = staged.NewRun();
  run.command = {"bash", "-c", "trap '' XFSZ && ulimit -f 1 && exec \"$0\" >>\"$1\"",
                 staged.ProgramPath().string(), output.string()};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  // The pause keeps no error number of the write it could not make, so the
  // reason the line gives is not compared.
  EXPECT_EQ(result.standardError.rfind(kFailureLine, 0), 0U) << result.standardError;
  EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1)
      << result.standardError;
  EXPECT_EQ(testing_support::ReadFile(output), filler + kShown.substr(0, fits));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PromptAtASizeLimit,
    ::testing::Values(LimitCase{{"BeforeThePrompt"}, kReport.size()},
                      LimitCase{{"WithinThePrompt"}, kReport.size() + 10},
                      LimitCase{{"BeforeTheLineEndAfterTheKey"}, kShown.size() - 1}),
    testing_support::CaseName{});

// Standard input that cannot be read, as nohup leaves it in place of a
// terminal (open for writing only): the pause ends at once, as at the end of
// input. One that kept waiting is ended long after it should have.
TEST(PauseWithoutInput, EndsWhenStandardInputCannotBeRead) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.command = {"timeout", "--signal=KILL", "30", "bash", "-c", "exec \"$0\" 0>/dev/null",
                 staged.ProgramPath().string()};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, kShown);
  EXPECT_EQ(result.standardError, "");
}

}  // namespace
