// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "PosixProcess.h"

namespace testing_support {

// Starts a program and leaves it running while the test talks to it through pipes on its standard
// input and output; standard error goes to a scratch file. Output gathers in `collected` as
// WaitForOutput or Wait reads it. Wait ends the run and returns the result, and the destructor
// kills a program not yet waited for.
RunningProgram::RunningProgram(const ProgramRun& run) {
  const std::string refusal = RefusalOf(run);
  if (!refusal.empty()) {
    throw std::runtime_error(refusal);
  }
  int toProgram[2];
  int fromProgram[2];
  // With O_CLOEXEC the program keeps only the duplicates on 0 and 1. A leftover write end of its
  // own input would keep that input from ever ending.
  if (pipe2(toProgram, O_CLOEXEC) != 0 || pipe2(fromProgram, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make pipes");
  }
  const std::filesystem::path errors = streams.Path() / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toProgram[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromProgram[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned = Spawn(run, actions, child);
  posix_spawn_file_actions_destroy(&actions);
  // The test must drop its copy of the output's write end, or reading would never reach the end.
  close(toProgram[0]);
  close(fromProgram[1]);
  input = toProgram[1];
  output = fromProgram[0];
  if (spawned != 0) {
    throw std::runtime_error("cannot start " + run.command.front());
  }
  pid = child;
}

RunningProgram::~RunningProgram() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    Wait();
  }
  if (output >= 0) {
    close(output);
  }
}

bool RunningProgram::ReadMore() {
  for (;;) {
    char buffer[4096];
    const ssize_t got = read(output, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    collected.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

bool RunningProgram::WaitForOutput(const std::string& text) {
  while (collected.find(text) == std::string::npos) {
    if (!ReadMore()) {
      return false;
    }
  }
  return true;
}

void RunningProgram::ReadToEnd() {
  while (ReadMore()) {
  }
}

void RunningProgram::Signal(int signal) const { kill(pid, signal); }

void RunningProgram::CloseInput() {
  if (input >= 0) {
    close(input);
    input = -1;
  }
}

ProgramResult RunningProgram::Wait() {
  // Input closes first, so that a program reading to its end can finish. Output is drained before
  // waitpid, since a program blocked on a full pipe would not exit.
  CloseInput();
  ReadToEnd();
  ProgramResult result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Tells the destructor that nothing is left to kill.
  pid = -1;
  terminatingSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.standardOutput = collected;
  result.standardError = ReadFile(streams.Path() / "stderr");
  return result;
}

}  // namespace testing_support
