// SPDX-License-Identifier: MIT

#pragma once

// The built program staged in a scratch folder of its own, laid out as it is
// installed, with the port library of a test case where the program looks
// for it.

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

/// Where the staged program looks for its library, relative to the folder:
/// in its own folder on Windows, in the library folder beside it elsewhere.
inline const std::string kStagedLibrary =
    (std::filesystem::path(QUORVIN_STAGED_LIBRARY_DIR) / kLibraryFile).generic_string();

/// The program in a scratch folder, with or without a library where it looks
/// for one. Its runs name that library (or none) to the runner, which checks
/// that it is the one the program finds.
class StagedProgram {
 public:
  explicit StagedProgram(const std::filesystem::path& library = {})
      : portLibrary(library.empty() ? PortLibrary::Missing() : PortLibrary::File(library)) {
    std::filesystem::create_directories(folder.Path() / QUORVIN_STAGED_PROGRAM_DIR);
    std::filesystem::create_directories(folder.Path() / QUORVIN_STAGED_LIBRARY_DIR);
    const std::filesystem::path built = QUORVIN_PROGRAM;
    program = folder.Copy(
        built, (std::filesystem::path(QUORVIN_STAGED_PROGRAM_DIR) / built.filename()).string());
    if (!library.empty()) {
      folder.Copy(library, kStagedLibrary);
    }
  }

  /// Runs the program with its trace at TracePath(), unless `environment`
  /// names another.
  ProgramResult Run(std::vector<std::pair<std::string, std::string>> environment = {},
                    std::vector<std::string> arguments = {}) const {
    ProgramRun run = NewRun();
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

  /// A run of the staged program, with no settings and no arguments yet.
  ProgramRun NewRun() const {
    ProgramRun run(portLibrary);
    run.command = {program.string()};
    return run;
  }

  /// Puts `text` where the program looks for its library: a file that is
  /// not a library, which its runs then name.
  void PlaceLibraryText(const std::string& text) {
    portLibrary = PortLibrary::File(folder.Write(kStagedLibrary, text));
  }

  /// The library the program's runs name, where a case puts one elsewhere
  /// (the Windows system folder).
  void Loads(PortLibrary other) { portLibrary = std::move(other); }

  const std::filesystem::path& ProgramPath() const { return program; }
  /// Where the program finds its library.
  std::filesystem::path LibraryPath() const { return folder.Path() / kStagedLibrary; }
  std::filesystem::path TracePath() const { return folder.Path() / "trace.txt"; }
  const ScratchFolder& Folder() const { return folder; }

 private:
  ScratchFolder folder;
  std::filesystem::path program;
  PortLibrary portLibrary;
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
