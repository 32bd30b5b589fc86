#pragma once

// The built program staged in a scratch folder of its own, as a user would
// install it, with the port library of a test case beside it.

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRunner.h"

namespace testing_support {

constexpr char kPrompt[] = "Press any key to continue . . . \n";
constexpr char kLibraryFile[] = "libio.so";

/// The program in a scratch folder, with or without a library beside it.
class StagedProgram {
 public:
  explicit StagedProgram(const std::filesystem::path& library = {}) {
    program = folder.Copy(QUORVIN_PROGRAM);
    if (!library.empty()) {
      folder.Copy(library, kLibraryFile);
    }
  }

  ProgramResult Run(std::vector<std::pair<std::string, std::string>> environment = {},
                    std::vector<std::string> arguments = {}) const {
    ProgramRun run;
    run.command = {program.string()};
    run.command.insert(run.command.end(), arguments.begin(), arguments.end());
    environment.emplace_back("QUORVIN_TRACE", TracePath().string());
    run.environment = environment;
    return testing_support::RunProgram(run);
  }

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
