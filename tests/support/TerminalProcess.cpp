// SPDX-License-Identifier: MIT

#include "TerminalProcess.h"

#include "PosixProcess.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// Between the fork and the body the child makes system calls only, as is
// safe after a fork in a program that may have threads.
[[noreturn]] void RunOnTerminal(int slave, const TerminalProcess::Body& body) {
  if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) {
    _exit(126);
  }
  // Every signal at its default and none blocked, whatever the test runner
  // left for the test, and no core file when SIGQUIT ends the process.
  for (int signal = 1; signal < NSIG; ++signal) {
    ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  for (int stream = 0; stream <= 2; ++stream) {
    dup2(slave, stream);
  }
  if (slave > 2) {
    close(slave);
  }
  body();
  _exit(127);
}

}  // namespace

TerminalProcess::TerminalProcess(const Pseudoterminal& terminal, const Body& body) {
  // Output still buffered here would be copied into the child and written
  // out a second time by it.
  std::fflush(nullptr);
  process = fork();
  if (process == 0) {
    RunOnTerminal(terminal.SlaveDescriptor(), body);
  }
  if (process < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
  }
}

TerminalProcess::~TerminalProcess() {
  if (process > 0 && !ended) {
    kill(process, SIGKILL);
    while (waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void TerminalProcess::Signal(int signal) const {
  if (process <= 0 || kill(process, signal) != 0) {
    ADD_FAILURE() << "cannot send signal " << signal << " to the process";
  }
}

std::string TerminalProcess::End() {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    int status = 0;
    const pid_t changed = waitpid(process, &status, WNOHANG);
    if (changed == process) {
      ended = true;
      return WIFSIGNALED(status) ? KilledBy(WTERMSIG(status)) : ExitedWith(WEXITSTATUS(status));
    }
    if (changed < 0 && errno != EINTR) {
      return std::string("waitpid: ") + std::strerror(errno);
    }
    if (std::chrono::steady_clock::now() > giveUp) {
      return "still running";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TerminalProcess::Body ProgramBody(const ProgramRun& run) {
  const std::string refusal = RefusalOf(run);
  if (!refusal.empty()) {
    throw std::runtime_error(refusal);
  }
  // Built before the fork: the process only calls execve.
  auto strings = std::make_shared<std::vector<std::string>>(run.command);
  const std::size_t argumentCount = strings->size();
  const std::vector<std::string> settings = ChildEnvironment(run);
  strings->insert(strings->end(), settings.begin(), settings.end());
  auto arguments = std::make_shared<std::vector<char*>>();
  for (std::size_t i = 0; i < argumentCount; ++i) {
    arguments->push_back((*strings)[i].data());
  }
  arguments->push_back(nullptr);
  auto environment = std::make_shared<std::vector<char*>>();
  for (std::size_t i = argumentCount; i < strings->size(); ++i) {
    environment->push_back((*strings)[i].data());
  }
  environment->push_back(nullptr);
  return [strings, arguments, environment] {
    execve(arguments->front(), arguments->data(), environment->data());
  };
}

std::string SignalName(int signal) {
  const char* const name = sigabbrev_np(signal);
  return name != nullptr ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

std::string KilledBy(int signal) { return "killed by " + SignalName(signal); }

std::string ExitedWith(int code) { return "exited with " + std::to_string(code); }

}  // namespace testing_support
