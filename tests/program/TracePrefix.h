// SPDX-License-Identifier: MIT

#pragma once

// What a trace cut short must still be: the start of a complete run, line
// for line, with nothing half written but what a full disk cut off.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "StagedProgram.h"
#include "trace/TraceReader.h"

namespace testing_support {

/// The accesses of a complete run: the lines of its trace.
constexpr std::size_t kAccessesOfACompleteRun = 2370;

/// What the program says when it cannot write its trace to `path` (as the
/// message shows it) for `cause`, with "\n" line ends.
inline std::string TraceFailure(const std::string& path, const std::string& cause) {
  return "io: cannot write the port trace to " + path + " (QUORVIN_TRACE=" + path + "): " + cause +
         "\n";
}

/// The cause TraceFailure names for a file another run is writing, or one
/// the process runs: the program, a library it has loaded.
constexpr const char* kTraceInUse =
    "in use by a run still tracing to it, or as the running program or a library it has loaded";

/// The port traffic of a complete run, without its timestamps.
inline const std::string& CompleteRunTraffic() {
  static const std::string traffic = [] {
    const StagedProgram staged(QUORVIN_SIM_LIBRARY);
    staged.Run();
    return Describe(ReadTrace(staged.TracePath()));
  }();
  return traffic;
}

/// The accesses of the whole lines of the trace at `file`, which must be the
/// start of a complete run's; a line cut off at the end is left out.
inline std::vector<TracedAccess> ReadStartOfACompleteRun(const std::filesystem::path& file) {
  const std::string text = ReadFile(file);
  const trace::TraceReading reading = trace::ParseTrace(text.substr(0, text.rfind('\n') + 1));
  EXPECT_TRUE(reading.Ok()) << file.string() << ": " << reading.error;
  const std::string traffic = Describe(reading.accesses);
  EXPECT_EQ(CompleteRunTraffic().compare(0, traffic.size(), traffic), 0)
      << file.string() << " is not the start of a complete run";
  return reading.accesses;
}

/// The names in `folder` beside what a staged program brings: a trace
/// written in place leaves nothing there but itself.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
