// SPDX-License-Identifier: MIT
//
// Where the port trace goes and that it is whole: the file it replaces, the
// runs that share it, and the paths it cannot be written to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRunner.h"
#include "StagedProgram.h"
#include "TracePrefix.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CompleteRunTraffic;
using testing_support::ConsoleText;
using testing_support::Describe;
using testing_support::kAccessesOfACompleteRun;
using testing_support::ProgramResult;
using testing_support::ReadTrace;
using testing_support::StagedProgram;
using testing_support::TracedAccess;
using testing_support::TraceFailure;

#if defined(_WIN32)
constexpr bool kSecondRunIsRefused = true;
#else
constexpr bool kSecondRunIsRefused = false;
#endif

TEST(TraceFile, ReplacesWhatThePathHeldWithTheWholeTrace) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  staged.Folder().Write("trace.txt", "what was here before\n");
  ASSERT_EQ(staged.Run().exitCode, 0);
  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
  // Nothing is left beside it: the trace is written in place.
  EXPECT_EQ(std::distance(fs::directory_iterator(staged.Folder().Path()), fs::directory_iterator()),
            3)
      << "only the program, its library and the trace";
}

// Runs started together, tracing to one path: each writes a file of its own
// (on Windows, where a file being written cannot be replaced, a later run is
// refused before it touches the port instead), so the trace is one whole run.
TEST(TraceFile, RunsStartedTogetherNeverMixTheirLines) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  std::vector<ProgramResult> results(3);
  std::vector<std::thread> runs;
  for (ProgramResult& result : results) {
    runs.emplace_back([&staged, &result] { result = staged.Run(); });
  }
  for (std::thread& run : runs) {
    run.join();
  }
  const std::string path = staged.TracePath().string();
  for (const ProgramResult& result : results) {
    if (result.exitCode != 0) {
      EXPECT_TRUE(kSecondRunIsRefused) << result.standardError;
      EXPECT_EQ(result.standardOutput, "");
      EXPECT_EQ(result.standardError, ConsoleText(TraceFailure(path, "Permission denied")));
    }
  }
  // The runs share one clock, so their lines would still be in time order
  // when mixed: only the traffic itself tells one whole run.
  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
  EXPECT_EQ(Describe(trace), CompleteRunTraffic());
}

TEST(TraceFile, APathThatCannotBeWrittenStopsTheRunBeforeThePortIsTouched) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string path = (staged.Folder().Path() / "no-such-folder" / "trace.txt").string();
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", path}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, ConsoleText(TraceFailure(path, "No such file or directory")));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
