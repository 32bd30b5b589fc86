// SPDX-License-Identifier: MIT

#pragma once

// A job on a pseudo-terminal, run the way a shell runs one: a session leader
// standing in for the shell has the terminal as its controlling terminal, and
// the job runs in a process group of its own in the terminal's foreground,
// with its standard input, output and error on the terminal. Job control then
// works as at a shell prompt: the kernel ignores a stop signal sent to a
// process group that no process of its session watches over.

#include <sys/types.h>

#include <functional>
#include <string>

#include "ProgramRunner.h"
#include "Pseudoterminal.h"

namespace testing_support {

class TerminalJob {
 public:
  /// What the job's process runs. It replaces the process with a program or
  /// ends it with _exit; the process ends with status 127 if it returns.
  using Body = std::function<void()>;

  /// Starts the job on `terminal`; a failure fails the test.
  TerminalJob(const Pseudoterminal& terminal, const Body& body);
  /// A job that has not ended yet is killed.
  ~TerminalJob();
  TerminalJob(const TerminalJob&) = delete;
  TerminalJob& operator=(const TerminalJob&) = delete;

  bool Started() const { return job > 0; }
  /// The job's process, to look at under /proc while it runs.
  pid_t Process() const { return job; }

  /// Sends `signal` to the job's process, as kill(1) does.
  void Signal(int signal) const;

  /// The job's next stop or end as its shell learns it from waitpid, in the
  /// words of StoppedBy, KilledBy or ExitedWith; "no news" when none comes for
  /// much longer than any step of a test needs.
  std::string NextChange();

 private:
  bool ReadNews(int& value);

  pid_t leader = -1;
  pid_t job = -1;
  int news = -1;
  bool ended = false;
};

/// A job body that replaces the job's process with the program of `run`, in
/// the environment RunProgram would give it; a run that the runner refuses
/// (see PortLibrary) throws here, before anything starts.
TerminalJob::Body ProgramBody(const ProgramRun& run);

/// "SIGTERM" for SIGTERM, and so on.
std::string SignalName(int signal);

std::string StoppedBy(int signal);
std::string KilledBy(int signal);
std::string ExitedWith(int code);

}  // namespace testing_support
