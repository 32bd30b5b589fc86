// SPDX-License-Identifier: MIT
//
// The built program's closing pause at a terminal. The program runs as a job
// of a shell on a pseudo-terminal, from a folder of its own with no port
// library beside it, so it says so and goes straight into the pause.

#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Pseudoterminal.h"
#include "StagedProgram.h"
#include "TerminalJob.h"

namespace {

using testing_support::ExitedWith;
using testing_support::KilledBy;
using testing_support::ProgramBody;
using testing_support::Pseudoterminal;
using testing_support::SettingsText;
using testing_support::StagedProgram;
using testing_support::StoppedBy;
using testing_support::TakesSingleKeys;
using testing_support::TerminalJob;

constexpr char kPrompt[] = "Press any key to continue . . . ";
// The terminal shows each line end as CR LF.
const std::string kShownUpToThePrompt = std::string("IO driver is not initialized!\r\n") + kPrompt;
const std::string kShownAfterTheKey = kShownUpToThePrompt + "\r\n";
// Without a port library the run fails once the key is pressed.
constexpr int kNoPortExitCode = 1;

class PauseOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal.IsOpen());
    // The user's settings differ from the stock ones in fields single-key
    // mode sets as well, so only giving back exactly these passes.
    userSettings = terminal.Settings();
    userSettings.c_cc[VMIN] = 4;
    userSettings.c_cc[VTIME] = 2;
    terminal.Apply(userSettings);
    userSettingsText = SettingsText(terminal.Settings());
  }

  // The prompt shows once the terminal takes single keys: from then on keys
  // and signals meet the pause waiting.
  void StartAndWaitForThePrompt() {
    job = std::make_unique<TerminalJob>(terminal, ProgramBody(staged.NewRun()));
    ASSERT_TRUE(job->Started());
    ASSERT_TRUE(terminal.WaitForOutput(kPrompt)) << "shown: " << terminal.Output();
  }

  std::string SettingsNow() const { return SettingsText(terminal.Settings()); }

  const StagedProgram staged;
  Pseudoterminal terminal;
  std::unique_ptr<TerminalJob> job;
  termios userSettings{};
  std::string userSettingsText;
};

TEST_F(PauseOnTerminal, OneKeyWithoutEnterEndsThePauseUnechoed) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  EXPECT_TRUE(TakesSingleKeys(terminal.Settings())) << SettingsNow();
  terminal.Type("k");
  EXPECT_EQ(job->NextChange(), ExitedWith(kNoPortExitCode));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownAfterTheKey);
}

TEST_F(PauseOnTerminal, AnArrowKeyLeavesNothingForTheNextProgram) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  terminal.Type("\x1b[A");
  EXPECT_EQ(job->NextChange(), ExitedWith(kNoPortExitCode));
  EXPECT_EQ(terminal.TakeUnreadInput(), "");
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownAfterTheKey);
}

std::string CaseName(const ::testing::TestParamInfo<int>& info) {
  return info.param == SIGRTMIN ? "SIGRTMIN" : testing_support::SignalName(info.param);
}

// Signal keys are off during the pause, so these come from kill, a closed
// terminal window, the system shutting down, a timer, a reader that went
// away or a limit: every signal whose default ends the program.
class PauseOnTerminalEndedBySignal : public PauseOnTerminal,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(PauseOnTerminalEndedBySignal, GivesTheTerminalBackAndEndsAsTheSignalDoes) {
  const int signal = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  job->Signal(signal);
  EXPECT_EQ(job->NextChange(), KilledBy(signal));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownUpToThePrompt);
}

INSTANTIATE_TEST_SUITE_P(Signals, PauseOnTerminalEndedBySignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGXFSZ, SIGVTALRM, SIGRTMIN),
                         CaseName);

// A job stopped by SIGTSTP (kill -TSTP; the keyboard's Ctrl-Z is off) or by
// SIGSTOP, then brought back with fg.
class PauseOnTerminalStopped : public PauseOnTerminal, public ::testing::WithParamInterface<int> {};

TEST_P(PauseOnTerminalStopped, GivesTheTerminalBackMeanwhileAndThenTakesOneKey) {
  const int signal = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  job->Signal(signal);
  ASSERT_EQ(job->NextChange(), StoppedBy(signal));
  // SIGSTOP cannot be caught: the shell puts its settings back after it.
  if (signal == SIGTSTP) {
    EXPECT_EQ(SettingsNow(), userSettingsText) << "while stopped";
  }
  terminal.Apply(userSettings);

  job->Signal(SIGCONT);
  EXPECT_TRUE(terminal.WaitUntilTakingSingleKeys()) << SettingsNow();
  terminal.Type("k");
  EXPECT_EQ(job->NextChange(), ExitedWith(kNoPortExitCode));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownAfterTheKey);
}

INSTANTIATE_TEST_SUITE_P(Signals, PauseOnTerminalStopped, ::testing::Values(SIGTSTP, SIGSTOP),
                         CaseName);

}  // namespace
