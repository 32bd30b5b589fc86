// SPDX-License-Identifier: MIT
//
// Where the port trace goes and that it is whole: the file it cuts short, the
// runs that share it, and the paths it cannot be written to.

#ifndef _WIN32
#include <link.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "NamedCase.h"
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

#ifndef _WIN32
// Where the test program's loader found the library named `name` (such as
// libstdc++.so.6), which the probe program loads too; empty when it did not.
fs::path LoadedLibrary(const std::string& name) {
  struct Search {
    const std::string* name;
    fs::path found;
  } search{&name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* library, std::size_t, void* data) {
        auto& wanted = *static_cast<Search*>(data);
        const fs::path path = library->dlpi_name != nullptr ? library->dlpi_name : "";
        if (path.filename() == *wanted.name) {
          wanted.found = path;
        }
        return wanted.found.empty() ? 0 : 1;
      },
      &search);
  return search.found;
}
#endif

// A file the run has mapped, cut short, would take the running code with it
// (the process dies by SIGBUS at its next touch of a page that is gone): the
// program, its port library and each library the loader found for it are
// refused before any port is touched, and stay whole. The C++ runtimes are
// copies in the folder the program's RUNPATH names, where its loader looks
// first.
struct MappedCase : testing_support::NamedCase {
  const char* runtime;  ///< a runtime library to copy beside the port library, or null
  bool program;         ///< the program's own file, else the library's
};

class TraceToAMappedFile : public ::testing::TestWithParam<MappedCase> {};

TEST_P(TraceToAMappedFile, IsRefusedAndLeavesItWhole) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  fs::path file = GetParam().program ? staged.ProgramPath() : staged.LibraryPath();
#ifndef _WIN32
  if (GetParam().runtime != nullptr) {
    const fs::path runtime = LoadedLibrary(GetParam().runtime);
    ASSERT_FALSE(runtime.empty()) << GetParam().runtime << " is not loaded here";
    file = staged.Folder().Copy(
        runtime,
        (fs::path(testing_support::kStagedLibrary).parent_path() / GetParam().runtime).string());
  }
#endif
  const std::string before = testing_support::ReadFile(file);
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", file.string()}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "") << "a port was touched";
  EXPECT_EQ(result.standardError, ConsoleText(TraceFailure(file.string(), kTraceInUse)));
  EXPECT_TRUE(testing_support::ReadFile(file) == before) << file.string() << " was changed";
}

const MappedCase kMappedFiles[] = {
    {{"PortLibrary"}, nullptr, false},
    {{"Program"}, nullptr, true},
#ifndef _WIN32
    // The Windows builds link their C++ runtime into each file.
    {{"CxxRuntime"}, "libstdc++.so.6", false},
    {{"UnwindingRuntime"}, "libgcc_s.so.1", false},
#endif
};

INSTANTIATE_TEST_SUITE_P(Files, TraceToAMappedFile, ::testing::ValuesIn(kMappedFiles),
                         testing_support::CaseName{});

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
