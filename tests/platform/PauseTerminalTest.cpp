// SPDX-License-Identifier: MIT
//
// The built program's closing pause at a terminal. The program runs on a
// pseudo-terminal as it would from a shell prompt, from a folder of its own
// with no port library beside it, so it says so and goes straight into the
// pause.

#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NamedCase.h"
#include "Pseudoterminal.h"
#include "StagedProgram.h"
#include "TerminalProcess.h"

namespace {

using testing_support::ExitedWith;
using testing_support::KilledBy;
using testing_support::ProgramBody;
using testing_support::Pseudoterminal;
using testing_support::SettingsText;
using testing_support::StagedProgram;
using testing_support::TakesSingleKeys;
using testing_support::TerminalProcess;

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
    termios userSettings = terminal.Settings();
    userSettings.c_cc[VMIN] = 4;
    userSettings.c_cc[VTIME] = 2;
    terminal.Apply(userSettings);
    userSettingsText = SettingsText(terminal.Settings());
  }

  // The prompt shows once the terminal takes single keys: from then on keys
  // and signals meet the pause waiting.
  void StartAndWaitForThePrompt() {
    program = std::make_unique<TerminalProcess>(terminal, ProgramBody(staged.NewRun()));
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(terminal.WaitForOutput(kPrompt)) << "shown: " << terminal.Output();
  }

  std::string SettingsNow() const { return SettingsText(terminal.Settings()); }

  const StagedProgram staged;
  Pseudoterminal terminal;
  std::unique_ptr<TerminalProcess> program;
  std::string userSettingsText;
};

// What the keyboard sends: a letter, the signal keys, which are keys like any
// other here, and an arrow key, several bytes of which the next program
// reading the terminal gets none.
struct KeyCase : testing_support::NamedCase {
  const char* bytes;
};

class PauseOnTerminalKey : public PauseOnTerminal, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PauseOnTerminalKey, EndsThePauseUnechoedWithoutEnter) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  EXPECT_TRUE(TakesSingleKeys(terminal.Settings())) << SettingsNow();
  terminal.Type(GetParam().bytes);
  EXPECT_EQ(program->End(), ExitedWith(kNoPortExitCode));
  EXPECT_EQ(terminal.TakeUnreadInput(), "");
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownAfterTheKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseOnTerminalKey,
                         ::testing::Values(KeyCase{{"Letter"}, "k"}, KeyCase{{"CtrlC"}, "\x03"},
                                           KeyCase{{"CtrlZ"}, "\x1a"},
                                           KeyCase{{"CtrlBackslash"}, "\x1c"},
                                           KeyCase{{"ArrowUp"}, "\x1b[A"}),
                         testing_support::CaseName{});

std::string CaseName(const ::testing::TestParamInfo<int>& info) {
  return info.param == SIGRTMIN ? "SIGRTMIN" : testing_support::SignalName(info.param);
}

// Signal keys are off during the pause, so these come from kill, a closed
// terminal window, the system shutting down, a timer, a reader that went
// away or a limit: every signal whose default ends the program, and which
// the program leaves at its default.
class PauseOnTerminalEndedBySignal : public PauseOnTerminal,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(PauseOnTerminalEndedBySignal, GivesTheTerminalBackAndEndsAsTheSignalDoes) {
  const int signal = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  program->Signal(signal);
  EXPECT_EQ(program->End(), KilledBy(signal));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownUpToThePrompt);
}

INSTANTIATE_TEST_SUITE_P(Signals, PauseOnTerminalEndedBySignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGVTALRM, SIGRTMIN),
                         CaseName);

// The program ignores the signal of a file size limit from its start, so
// that a write past the limit fails and says so: sent during the pause, it
// leaves the pause waiting for its key.
TEST_F(PauseOnTerminal, AFileSizeLimitSignalLeavesItWaitingForTheKey) {
  ASSERT_NO_FATAL_FAILURE(StartAndWaitForThePrompt());
  program->Signal(SIGXFSZ);
  terminal.Type("k");
  EXPECT_EQ(program->End(), ExitedWith(kNoPortExitCode));
  EXPECT_EQ(SettingsNow(), userSettingsText);
  EXPECT_EQ(terminal.FinalOutput(), kShownAfterTheKey);
}

}  // namespace
