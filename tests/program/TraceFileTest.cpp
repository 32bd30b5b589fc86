// SPDX-License-Identifier: MIT
//
// Where the port trace goes and that it is whole: the file it cuts short, the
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

using testing_support::kTraceInUse;

TEST(TraceFile, CutsWhatThePathHeldShortAndHoldsTheWholeTrace) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  // Longer than a trace: what is not cut off would show after it.
  staged.Folder().Write("trace.txt", std::string(100000, 'x') + "\n");
  ASSERT_EQ(staged.Run().exitCode, 0);
  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
  // Nothing is left beside it: the trace is written in place.
  EXPECT_EQ(std::distance(fs::directory_iterator(staged.Folder().Path()), fs::directory_iterator()),
            3)
      << "only the program, its library and the trace";
}

// Runs started together, tracing to one path: a run that finds another one
// writing the file is refused before it touches the port, so the trace is one
// whole run.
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
      EXPECT_EQ(result.standardOutput, "");
      EXPECT_EQ(result.standardError, ConsoleText(TraceFailure(path, kTraceInUse)));
    }
  }
  // The runs share one clock, so their lines would still be in time order
  // when mixed: only the traffic itself tells one whole run.
  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
  EXPECT_EQ(Describe(trace), CompleteRunTraffic());
}

// Cut short, the library the run has loaded would take the running code with
// it: it is refused before any port is touched, and stays whole.
TEST(TraceFile, NamingTheLoadedLibraryIsRefusedAndLeavesItWhole) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path library = staged.LibraryPath();
  const std::string before = testing_support::ReadFile(library);
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", library.string()}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "") << "a port was touched";
  EXPECT_EQ(result.standardError, ConsoleText(TraceFailure(library.string(), kTraceInUse)));
  EXPECT_TRUE(testing_support::ReadFile(library) == before) << "the library was changed";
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
