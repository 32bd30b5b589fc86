// SPDX-License-Identifier: MIT

#pragma once

// What the POSIX program runner is built from, for tests that need a program
// while it runs: to signal it, or to give it a terminal.

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace testing_support {

/// The environment `run` gives its program: the test's own, scrubbed as
/// ProgramRun describes, with the run's settings added.
std::vector<std::string> ChildEnvironment(const ProgramRun& run);

/// Starts the program of `run` in its working directory and environment,
/// with `actions` setting up its streams: 0, or the error.
int Spawn(const ProgramRun& run, posix_spawn_file_actions_t& actions, pid_t& child);

/// A program started with standard input and output on pipes held by the
/// test, so that it can be watched and signalled while it runs. Standard
/// error goes to a file. The program is killed if still running at the end.
class RunningProgram {
 public:
  explicit RunningProgram(const ProgramRun& run);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  /// Reads standard output until it holds `text`; false at its end.
  bool WaitForOutput(const std::string& text);

  void Signal(int signal) const;

  /// Ends standard input: the program's pause returns.
  void CloseInput();

  /// Closes standard input, waits for the end, and collects the rest of
  /// standard output. Exit code as ProgramResult has it.
  ProgramResult Wait();

  /// Whether the program ended by a signal, after Wait.
  int TerminatingSignal() const { return terminatingSignal; }

 private:
  /// Appends what the program wrote next; false at the end of its output.
  bool ReadMore();
  void ReadToEnd();

  ScratchFolder streams;
  int pid = -1;
  int input = -1;
  int output = -1;
  std::string collected;
  int terminatingSignal = 0;
};

}  // namespace testing_support
