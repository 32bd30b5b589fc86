// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "PosixProcess.h"
#include "ProgramRunner.h"

// Runs a test's program to its end on POSIX systems and collects what it wrote. RunProgram asks
// RefusalOf first, lists the standard streams as spawn file actions, has Spawn start the program,
// waits, and reads the stream files back. Because the streams are files and not pipes, nothing has
// to be read while the program runs, and much output cannot block it. RunningProgram starts its
// program through the same Spawn, so both give it the same environment and working directory.
extern char** environ;

namespace testing_support {

namespace {

bool ScrubbedFromEnvironment(const char* entry) {
  // The 16 characters take in the "=", so only that exact name matches; the 8 of "QUORVIN_" match
  // every name that begins so.
  return std::strncmp(entry, "LD_LIBRARY_PATH=", 16) == 0 ||
         std::strncmp(entry, "QUORVIN_", 8) == 0;
}

}  // namespace

std::vector<std::string> ChildEnvironment(const ProgramRun& run) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!ScrubbedFromEnvironment(*entry)) {
      entries.emplace_back(*entry);
    }
  }
  for (const auto& [name, value] : run.environment) {
    entries.push_back(name + "=" + value);
  }
  if (run.portLibrary.kind == PortLibrary::Kind::OnLibraryPath) {
    entries.push_back("LD_LIBRARY_PATH=" + run.portLibrary.searchPath);
  }
  return entries;
}

namespace {

// The pointers lead into the strings' own buffers, so `strings` must outlive them unchanged. The
// null at the end marks where the list stops: two strings give three pointers.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// Returns 0 or the error number itself. The folder change is added after the caller's stream
// actions, and actions run in order, so relative stream paths still start from the test's own
// folder.
int Spawn(const ProgramRun& run, posix_spawn_file_actions_t& actions, pid_t& child) {
  if (!run.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, run.workingDirectory.c_str());
  }
  std::vector<std::string> arguments = run.command;
  std::vector<std::string> environment = ChildEnvironment(run);
  std::vector<char*> argv = PointersTo(arguments);
  std::vector<char*> envp = PointersTo(environment);
  return posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
}

ProgramResult RunProgram(const ProgramRun& run) {
  ProgramResult result;
  result.standardError = RefusalOf(run);
  if (!result.standardError.empty()) {
    return result;
  }
  const ScratchFolder streams;
  const std::filesystem::path input = streams.Write("stdin", run.standardInput);
  const std::filesystem::path output =
      run.outputFile.empty() ? streams.Path() / "stdout" : run.outputFile;
  const std::filesystem::path errors = streams.Path() / "stderr";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  switch (run.standardOutput) {
    case ProgramRun::Output::Captured:
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      break;
    case ProgramRun::Output::Closed:
      posix_spawn_file_actions_addclose(&actions, 1);
      break;
    case ProgramRun::Output::Failing:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
      break;
  }
  // Descriptor 1 must be set up before it is duplicated. Both then share one file offset, so
  // neither stream overwrites the other.
  if (run.errorsWithOutput) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }

  pid_t child = 0;
  const int spawned = Spawn(run, actions, child);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.standardError = std::string("cannot start: ") + std::strerror(spawned);
    return result;
  }
  int status = 0;
  // A signal to the test can interrupt the wait, which is then taken up again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with status 3 gives 3; an end by signal 11 gives 128 + 11 = 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.standardOutput = ReadFile(output);
  result.standardError = ReadFile(errors);
  return result;
}

std::string PortLibraryFileName() { return "libio.so"; }

// The program's RUNPATH (or RPATH) names one folder, relative to its own.
std::vector<std::filesystem::path> LibraryPlaces(const std::filesystem::path& program) {
  return {program.parent_path() / QUORVIN_PROGRAM_TO_LIBRARIES / PortLibraryFileName()};
}

std::string ConsoleText(const std::string& text) { return text; }

// The platform layer's own pause prints what PAUSE prints, and a line end
// after the key.
std::string PausePrompt() { return "Press any key to continue . . . \n"; }

}  // namespace testing_support
