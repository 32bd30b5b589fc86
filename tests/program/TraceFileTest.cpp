// Where the port trace goes and that it is whole: the file it replaces and
// the paths it cannot be written to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "StagedProgram.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConsoleText;
using testing_support::ProgramResult;
using testing_support::ReadTrace;
using testing_support::StagedProgram;
using testing_support::TracedAccess;

constexpr std::size_t kAccessesOfACompleteRun = 2370;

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

TEST(TraceFile, APathThatCannotBeWrittenStopsTheRunBeforeThePortIsTouched) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string path = (staged.Folder().Path() / "no-such-folder" / "trace.txt").string();
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", path}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError,
            ConsoleText("io: cannot write the port trace to " + path + " (QUORVIN_TRACE=" + path +
                        "): No such file or directory\n"));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
