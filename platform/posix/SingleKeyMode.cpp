// SPDX-License-Identifier: MIT

#include "SingleKeyMode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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

// Shared with the signal handler, which only runs between the set-up and the
// tear-down below, while these stay unchanged.
termios userSettings{};
termios singleKeySettings{};
struct sigaction ours {};

/// A signal the pause took over, with the disposition it had before.
struct Watched {
  int signal;
  struct sigaction before;
};
std::vector<Watched> watched;

std::vector<int> SignalsToWatch() {
  std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    signals.push_back(signal);
  }
  // SIGTSTP stops the program by default and SIGCONT resumes it after any
  // stop: the terminal goes back to the user for the one and comes back to
  // single keys for the other.
  signals.push_back(SIGTSTP);
  signals.push_back(SIGCONT);
  return signals;
}

// TCSANOW: a handler must not wait for output to drain to a terminal that
// flow control may hold. tcsetattr is async-signal-safe.
void Apply(const termios& settings) { tcsetattr(STDIN_FILENO, TCSANOW, &settings); }

sigset_t WatchedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : SignalsToWatch()) {
    sigaddset(&set, signal);
  }
  return set;
}

bool AtDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

bool IsIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Lets the signal take its default effect, which ends or stops the program.
// Returns only when a stopped program is continued, with the pause's handler
// back in place.
void TakeDefaultEffect(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  sigaction(signal, &ours, nullptr);
}

void OnWatchedSignal(int signal) {
  const int savedErrno = errno;
  // SIGCONT's default, to resume, has been taken already.
  if (signal != SIGCONT) {
    // The shell, or whatever runs next, gets the terminal as the user had it.
    Apply(userSettings);
    TakeDefaultEffect(signal);
  }
  // Resumed: the pause still waits for its key. A shell may have put its own
  // settings back while the program was stopped.
  Apply(singleKeySettings);
  errno = savedErrno;
}

// Holds the watched signals back while settings and handlers change, so that
// a signal finds either the user's settings with the earlier dispositions or
// single-key mode with the pause's handler, never half of each. One held back
// meanwhile acts as soon as the object goes.
class WatchedSignalsHeld {
 public:
  WatchedSignalsHeld() {
    const sigset_t set = WatchedSet();
    sigprocmask(SIG_BLOCK, &set, &before);
  }
  ~WatchedSignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
  WatchedSignalsHeld(const WatchedSignalsHeld&) = delete;
  WatchedSignalsHeld& operator=(const WatchedSignalsHeld&) = delete;

 private:
  sigset_t before{};
};

// Takes over each signal that would end or stop the program as it stands: one
// at its default. An ignored signal changes nothing, so the terminal needs
// nothing either and the signal stays ignored; one the program handles itself
// stays with its handler. SIGCONT resumes a stopped program even when it is
// ignored, so the pause always watches it.
void WatchSignals() {
  ours.sa_handler = OnWatchedSignal;
  ours.sa_mask = WatchedSet();
  ours.sa_flags = SA_RESTART;
  watched.clear();
  for (const int signal : SignalsToWatch()) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0) {
      continue;
    }
    const bool take = signal == SIGCONT ? AtDefault(before) || IsIgnored(before) : AtDefault(before);
    if (take && sigaction(signal, &ours, nullptr) == 0) {
      watched.push_back({signal, before});
    }
  }
}

void UnwatchSignals() {
  for (const Watched& each : watched) {
    sigaction(each.signal, &each.before, nullptr);
  }
  watched.clear();
}

}  // namespace

SingleKeyMode::SingleKeyMode() {
  const WatchedSignalsHeld held;
  if (tcgetattr(STDIN_FILENO, &userSettings) != 0) {
    return;
  }
  singleKeySettings = userSettings;
  singleKeySettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  singleKeySettings.c_cc[VMIN] = 1;
  singleKeySettings.c_cc[VTIME] = 0;
  WatchSignals();
  Apply(singleKeySettings);
  onTerminal = true;
}

SingleKeyMode::~SingleKeyMode() {
  if (!onTerminal) {
    return;
  }
  const WatchedSignalsHeld held;
  Apply(userSettings);
  UnwatchSignals();
}

void SingleKeyMode::DiscardUnreadInput() const {
  if (onTerminal) {
    tcflush(STDIN_FILENO, TCIFLUSH);
  }
}

}  // namespace platform
