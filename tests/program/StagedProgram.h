#pragma once

// The built program staged in a scratch folder of its own, as a user would
// install it, with the port library of a test case beside it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRunner.h"

namespace testing_support {

/// The port library's file name on this platform.
inline const std::string kLibraryFile = PortLibraryFileName();

/// Standard output of a run that writes `text` (given with "\n" line ends)
/// and then pauses.
inline std::string OutputEndingInPause(const std::string& text) {
  return ConsoleText(text) + PausePrompt();
}

/// The program in a scratch folder, with or without a library beside it.
class StagedProgram {
 public:
  explicit StagedProgram(const std::filesystem::path& library = {}) {
    program = folder.Copy(QUORVIN_PROGRAM);
    if (!library.empty()) {
      folder.Copy(library, kLibraryFile);
    }
  }

  /// Runs the program with its trace at TracePath(), unless `environment`
  /// names another.
  ProgramResult Run(std::vector<std::pair<std::string, std::string>> environment = {},
                    std::vector<std::string> arguments = {}) const {
    ProgramRun run;
    run.command = {program.string()};
    run.command.insert(run.command.end(), arguments.begin(), arguments.end());
    const bool traceNamed =
        std::any_of(environment.begin(), environment.end(),
                    [](const auto& setting) { return setting.first == "QUORVIN_TRACE"; });
    if (!traceNamed) {
      environment.emplace_back("QUORVIN_TRACE", TracePath().string());
    }
    run.environment = environment;
    return testing_support::RunProgram(run);
  }

  const std::filesystem::path& ProgramPath() const { return program; }
  std::filesystem::path TracePath() const { return folder.Path() / "trace.txt"; }
  const ScratchFolder& Folder() const { return folder; }

 private:
  ScratchFolder folder;
  std::filesystem::path program;
};

inline std::string Describe(const std::vector<TracedAccess>& trace) {
  std::string text;
  for (const TracedAccess& access : trace) {
    char line[32];
    std::snprintf(line, sizeof line, "%s %04X %02X\n", access.isWrite ? "out" : "in",
                  static_cast<unsigned int>(access.port), static_cast<unsigned int>(access.value));
    text += line;
  }
  return text;
}

}  // namespace testing_support
