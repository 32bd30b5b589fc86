// SPDX-License-Identifier: MIT

#include "SingleKeyMode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The signals whose default ends the program and that a handler can catch.
// The keyboard sends none of them while the pause waits, since signal keys
// are off, but kill, a closing terminal window, a timer, a broken pipe or a
// file size limit can. Real-time signals end the program by default too.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,   SIGXCPU, SIGXFSZ,
    SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

bool EndsTheProgramByDefault(int signal) {
  return (signal >= SIGRTMIN && signal <= SIGRTMAX) ||
         std::find(std::begin(kEndingSignals), std::end(kEndingSignals), signal) !=
             std::end(kEndingSignals);
}

// Read by the signal handler, which only runs while the pause has the
// terminal, when this no longer changes.
termios userSettings{};

// The dispositions the pause replaced, to give back; only those of signals
// left at their default are replaced.
struct sigaction earlier[NSIG];
bool replaced[NSIG];

// TCSANOW: a handler must not wait for output to drain to a terminal that
// flow control may hold. tcsetattr is async-signal-safe.
void Apply(const termios& settings) { tcsetattr(STDIN_FILENO, TCSANOW, &settings); }

// The shell, or whatever runs next, gets the terminal as the user had it;
// then the signal ends the program. The handler is back at the default as it
// runs (SA_RESETHAND), and the signal raised again takes effect as it returns.
void GiveTheTerminalBackAndEnd(int signal) {
  Apply(userSettings);
  raise(signal);
}

bool AtDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

}  // namespace

// The handlers go in before single-key mode and out after it, so a signal
// meanwhile finds the user's settings, or has them put back, either way.
SingleKeyMode::SingleKeyMode() {
  if (tcgetattr(STDIN_FILENO, &userSettings) != 0) {
    return;
  }
  struct sigaction giveBack {};
  giveBack.sa_handler = GiveTheTerminalBackAndEnd;
  sigemptyset(&giveBack.sa_mask);
  giveBack.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int signal = 1; signal < NSIG; ++signal) {
    // A signal the program ignores or handles itself stays as it is.
    replaced[signal] = EndsTheProgramByDefault(signal) &&
                       sigaction(signal, nullptr, &earlier[signal]) == 0 &&
                       AtDefault(earlier[signal]) && sigaction(signal, &giveBack, nullptr) == 0;
  }
  termios singleKey = userSettings;
  singleKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  singleKey.c_cc[VMIN] = 1;
  singleKey.c_cc[VTIME] = 0;
  Apply(singleKey);
  onTerminal = true;
}

SingleKeyMode::~SingleKeyMode() {
  if (!onTerminal) {
    return;
  }
  Apply(userSettings);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (replaced[signal]) {
      sigaction(signal, &earlier[signal], nullptr);
    }
  }
}

void SingleKeyMode::DiscardUnreadInput() const {
  if (onTerminal) {
    tcflush(STDIN_FILENO, TCIFLUSH);
  }
}

}  // namespace platform
