// SPDX-License-Identifier: MIT

#pragma once

// A process on a pseudo-terminal as a program started at a shell prompt has
// it: standard input, output and error on the terminal, which is the
// controlling terminal of its session, with the process in the foreground,
// so that a signal key typed there would signal it.

#include <sys/types.h>

#include <functional>
#include <string>

#include "ProgramRunner.h"
#include "Pseudoterminal.h"

namespace testing_support {

class TerminalProcess {
 public:
  /// What the process runs. It replaces the process with a program or ends
  /// it with _exit; the process ends with status 127 if it returns.
  using Body = std::function<void()>;

  /// Starts the process on `terminal`; a failure fails the test.
  TerminalProcess(const Pseudoterminal& terminal, const Body& body);
  /// A process that has not ended yet is killed.
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  bool Started() const { return process > 0; }
  /// The process, to look at under /proc while it runs.
  pid_t Process() const { return process; }

  /// Sends `signal` to the process, as kill(1) does.
  void Signal(int signal) const;

  /// How the process ended, in the words of KilledBy or ExitedWith; "still
  /// running" when it does not end for much longer than any test needs.
  std::string End();

 private:
  pid_t process = -1;
  bool ended = false;
};

/// A body that replaces the process with the program of `run`, in the
/// environment RunProgram would give it; a run that the runner refuses (see
/// PortLibrary) throws here, before anything starts.
TerminalProcess::Body ProgramBody(const ProgramRun& run);

/// "SIGTERM" for SIGTERM, and so on.
std::string SignalName(int signal);

std::string KilledBy(int signal);
std::string ExitedWith(int code);

}  // namespace testing_support
