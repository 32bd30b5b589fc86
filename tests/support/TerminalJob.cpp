// SPDX-License-Identifier: MIT

#include "TerminalJob.h"

#include "PosixProcess.h"

#include <fcntl.h>
#include <poll.h>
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
#include <vector>

namespace testing_support {

namespace {

// Exit codes of a session leader that could not set the session up.
constexpr int kNoSession = 120;
constexpr int kNoJob = 121;

// Between the fork and the body the two child processes make system calls
// only, as is safe after a fork in a program that may have threads.

void Report(int newsPipe, int value) {
  while (write(newsPipe, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void RunJob(int slave, const TerminalJob::Body& body) {
  setpgid(0, 0);
  // A shell hands the terminal to the job it starts in the foreground. The job
  // asks for it while still in the background, where SIGTTOU would stop it.
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(slave, getpid());
  // Every signal at its default and none blocked, whatever the test runner
  // left for the test, and no core file when SIGQUIT ends the job.
  for (const int jobSignal :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT, SIGTTIN, SIGTTOU}) {
    signal(jobSignal, SIG_DFL);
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

// The shell's part: owns the session and reports each stop and the end of its
// one job, as waitpid gives them, on the news pipe (the job's pid first).
[[noreturn]] void LeadSession(const Pseudoterminal& terminal, int newsPipe,
                              const TerminalJob::Body& body) {
  close(terminal.MasterDescriptor());
  const int slave = terminal.SlaveDescriptor();
  if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) {
    _exit(kNoSession);
  }
  const pid_t job = fork();
  if (job == 0) {
    close(newsPipe);
    RunJob(slave, body);
  }
  if (job < 0) {
    _exit(kNoJob);
  }
  // The shell sets the group too, so it exists whichever process runs first.
  setpgid(job, job);
  Report(newsPipe, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) {
        continue;
      }
      _exit(kNoJob);
    }
    Report(newsPipe, status);
    if (!WIFSTOPPED(status)) {
      _exit(0);
    }
  }
}

}  // namespace

TerminalJob::TerminalJob(const Pseudoterminal& terminal, const Body& body) {
  int newsPipe[2];
  if (pipe2(newsPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  news = newsPipe[0];
  // Output still buffered here would be copied into the children and written
  // out a second time by them.
  std::fflush(nullptr);
  leader = fork();
  if (leader == 0) {
    close(newsPipe[0]);
    LeadSession(terminal, newsPipe[1], body);
  }
  close(newsPipe[1]);
  if (leader < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return;
  }
  int jobPid = -1;
  if (!ReadNews(jobPid)) {
    ADD_FAILURE() << "the session leader never started the job";
    return;
  }
  job = jobPid;
}

TerminalJob::~TerminalJob() {
  if (leader > 0) {
    if (!ended) {
      kill(job > 0 ? job : leader, SIGKILL);
    }
    while (waitpid(leader, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (news >= 0) {
    close(news);
  }
}

void TerminalJob::Signal(int signal) const {
  if (job <= 0 || kill(job, signal) != 0) {
    ADD_FAILURE() << "cannot send signal " << signal << " to the job";
  }
}

bool TerminalJob::ReadNews(int& value) {
  pollfd ready{news, POLLIN, 0};
  const int waitMs = static_cast<int>(std::chrono::milliseconds(kPatience).count());
  int polled = 0;
  while ((polled = poll(&ready, 1, waitMs)) < 0 && errno == EINTR) {
  }
  return polled > 0 && read(news, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

std::string TerminalJob::NextChange() {
  int status = 0;
  if (ended || !ReadNews(status)) {
    return "no news";
  }
  if (WIFSTOPPED(status)) {
    return StoppedBy(WSTOPSIG(status));
  }
  ended = true;
  return WIFSIGNALED(status) ? KilledBy(WTERMSIG(status)) : ExitedWith(WEXITSTATUS(status));
}

TerminalJob::Body ProgramBody(const ProgramRun& run) {
  const std::string refusal = RefusalOf(run);
  if (!refusal.empty()) {
    throw std::runtime_error(refusal);
  }
  // Built before the fork: the job's process only calls execve.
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

std::string StoppedBy(int signal) { return "stopped by " + SignalName(signal); }

std::string KilledBy(int signal) { return "killed by " + SignalName(signal); }

std::string ExitedWith(int code) { return "exited with " + std::to_string(code); }

}  // namespace testing_support
