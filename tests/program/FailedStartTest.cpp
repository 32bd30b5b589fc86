// SPDX-License-Identifier: MIT
//
// A start that fails before the program runs, as process creation under wine
// now and then does on a loaded machine: the runner names the Windows error
// and who said it, says on the test's standard error that it starts the
// program once more, and does so once. A program that ran is not run again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "NamedCase.h"
#include "ProgramRunner.h"

namespace {

using testing_support::PortLibrary;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::SplitLines;

struct FailedStart : testing_support::NamedCase {
  ProgramRun::Console console;
  /// How the result's standard error begins: the runner's own words, or the
  /// console sharer's, which made the start on a shared console.
  const char* said;
  int exitCode;
};

class FailedStartTest : public testing::TestWithParam<FailedStart> {};

TEST_P(FailedStartTest, IsNamedAndMadeOnceMore) {
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {"Z:\\nonexistent\\never-started.exe"};
  run.console = GetParam().console;
  testing::internal::CaptureStderr();
  const ProgramResult result = RunProgram(run);
  const std::vector<std::string> retries = SplitLines(testing::internal::GetCapturedStderr());

  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.standardError.rfind(GetParam().said, 0), 0U) << result.standardError;
  EXPECT_NE(result.standardError.find("Windows error 2"), std::string::npos)
      << result.standardError;
  ASSERT_EQ(retries.size(), 1U) << "one start more, said once";
  const std::string retry = ": starting it once more";
  EXPECT_EQ(retries[0].rfind(GetParam().said, 0), 0U) << retries[0];
  EXPECT_EQ(retries[0].substr(retries[0].size() - std::min(retries[0].size(), retry.size())), retry)
      << retries[0];
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FailedStartTest,
    testing::Values(
        FailedStart{{"ByTheRunner"},
                    ProgramRun::Console::Own,
                    "program runner: cannot start Z:\\nonexistent\\never-started.exe: ",
                    -1},
        FailedStart{{"ByTheConsoleSharer"},
                    ProgramRun::Console::Shared,
                    "console-sharer: cannot start: ",
                    126}),
    testing_support::CaseName());

TEST(FailedStart, AProgramThatRanAndFailedIsNotRunAgain) {
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {"cmd.exe", "/c", "echo ran& exit 126"};
  testing::internal::CaptureStderr();
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(result.exitCode, 126);
  EXPECT_EQ(result.standardOutput, testing_support::ConsoleText("ran\n"));
}

}  // namespace
