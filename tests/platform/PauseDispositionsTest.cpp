// SPDX-License-Identifier: MIT
//
// The pause in a program that set up signal dispositions of its own before
// it: the pause takes over only the signals left at their default, and gives
// every disposition back. The pause runs in a process on a pseudo-terminal.
// The program's start, too, changes only a disposition left at its default.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "Pseudoterminal.h"
#include "TerminalProcess.h"
#include "platform/Pause.h"
#include "platform/StandardStreams.h"

namespace {

using testing_support::ExitedWith;
using testing_support::Pseudoterminal;
using testing_support::SettingsText;
using testing_support::TerminalProcess;

constexpr char kPrompt[] = "Press any key to continue . . . ";
constexpr int kSignalsToEnd[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM};
constexpr int kSignalsOfThePause[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                      SIGPIPE, SIGUSR1, SIGALRM, SIGXFSZ};

void Say(const char* text) {
  const ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
  static_cast<void>(ignored);
}

// A handler of the program's own, which lets it go on.
void EarlierHandler(int) { Say("earlier handler ran\n"); }

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

[[noreturn]] void PauseThenSay(const char* text) {
  platform::Pause();
  Say(text);
  _exit(0);
}

class PauseAfterEarlierDispositions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal.IsOpen());
    userSettingsText = SettingsText(terminal.Settings());
  }

  void StartAndWaitForThePrompt(const TerminalProcess::Body& body) {
    process = std::make_unique<TerminalProcess>(terminal, body);
    ASSERT_TRUE(process->Started());
    ASSERT_TRUE(terminal.WaitForOutput(kPrompt)) << "shown: " << terminal.Output();
  }

  std::string SettingsNow() const { return SettingsText(terminal.Settings()); }

  Pseudoterminal terminal;
  std::unique_ptr<TerminalProcess> process;
  std::string userSettingsText;
};

class PauseAfterEarlierHandler : public PauseAfterEarlierDispositions,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(PauseAfterEarlierHandler, LeavesTheSignalToItAndTheKeyStillEndsThePause) {
  const int signal = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt([] {
    for (const int each : kSignalsToEnd) {
      Install(each, EarlierHandler);
    }
    PauseThenSay("the pause returned\n");
  }));
  process->Signal(signal);
  ASSERT_TRUE(terminal.WaitForOutput("earlier handler ran"));
  terminal.Type("k");
  EXPECT_EQ(process->End(), ExitedWith(0));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(),
            std::string(kPrompt) + "earlier handler ran\r\n\r\nthe pause returned\r\n");
}

std::string CaseName(const ::testing::TestParamInfo<int>& info) {
  return testing_support::SignalName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Signals, PauseAfterEarlierHandler, ::testing::ValuesIn(kSignalsToEnd),
                         CaseName);

constexpr int kIgnored[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGXFSZ};

TEST_F(PauseAfterEarlierDispositions, IgnoredSignalsStayIgnoredAndTheKeyStillEndsIt) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt([] {
    for (const int each : kIgnored) {
      Install(each, SIG_IGN);
    }
    PauseThenSay("the pause returned\n");
  }));
  for (const int each : kIgnored) {
    process->Signal(each);
  }
  // Signals sent before the key are taken before the read can return it.
  terminal.Type("k");
  EXPECT_EQ(process->End(), ExitedWith(0));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), std::string(kPrompt) + "\r\nthe pause returned\r\n");
}

void RecordingHandler(int) {}

TEST_F(PauseAfterEarlierDispositions, GivesEachHandlerAndTheSignalMaskBack) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt([] {
    struct sigaction before[std::size(kSignalsOfThePause)];
    for (std::size_t i = 0; i < std::size(kSignalsOfThePause); ++i) {
      struct sigaction action {};
      action.sa_handler = RecordingHandler;
      sigemptyset(&action.sa_mask);
      sigaddset(&action.sa_mask, SIGUSR1);
      action.sa_flags = SA_NODEFER;
      sigaction(kSignalsOfThePause[i], &action, &before[i]);
      sigaction(kSignalsOfThePause[i], nullptr, &before[i]);
    }
    platform::Pause();
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    for (std::size_t i = 0; i < std::size(kSignalsOfThePause); ++i) {
      struct sigaction now {};
      sigaction(kSignalsOfThePause[i], nullptr, &now);
      if (now.sa_handler != before[i].sa_handler || now.sa_flags != before[i].sa_flags ||
          sigismember(&now.sa_mask, SIGUSR1) != 1) {
        Say("changed: ");
        Say(sigabbrev_np(kSignalsOfThePause[i]));
        Say("\n");
      }
      if (sigismember(&blocked, kSignalsOfThePause[i]) != 0) {
        Say("blocked: ");
        Say(sigabbrev_np(kSignalsOfThePause[i]));
        Say("\n");
      }
    }
    // One left at its default, which the pause took over, is back at it.
    struct sigaction usr2 {};
    sigaction(SIGUSR2, nullptr, &usr2);
    if (usr2.sa_handler != SIG_DFL) {
      Say("changed: USR2\n");
    }
    Say("checked\n");
    _exit(0);
  }));
  terminal.Type("k");
  EXPECT_EQ(process->End(), ExitedWith(0));
  EXPECT_EQ(terminal.FinalOutput(), std::string(kPrompt) + "\r\nchecked\r\n");
}

// The signal of a file size limit is ignored where it is at its default, so
// that a write past the limit fails; a handler of the program's own stays.
TEST(FileSizeLimitSignal, IsIgnoredOnlyWhereItIsAtItsDefault) {
  struct sigaction saved {};
  sigaction(SIGXFSZ, nullptr, &saved);
  struct sigaction now {};
  Install(SIGXFSZ, RecordingHandler);
  platform::FailWritesPastTheSizeLimit();
  sigaction(SIGXFSZ, nullptr, &now);
  EXPECT_TRUE(now.sa_handler == RecordingHandler) << "the program's own handler was replaced";
  Install(SIGXFSZ, SIG_DFL);
  platform::FailWritesPastTheSizeLimit();
  sigaction(SIGXFSZ, nullptr, &now);
  EXPECT_TRUE(now.sa_handler == SIG_IGN) << "the signal at its default was left there";
  sigaction(SIGXFSZ, &saved, nullptr);
}

}  // namespace
