#include "SingleKeyMode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace platform {

namespace {

// The signals that can reach the program while it waits for its key. The
// keyboard sends none of them, since signal keys are off, but kill, a closing
// terminal window or job control can. All but SIGCONT stop or end the program
// by default, and SIGCONT resumes it after either stop signal.
constexpr int kWatchedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT};
constexpr std::size_t kWatchedCount = std::size(kWatchedSignals);

// Shared with the signal handler, which only runs between the set-up and the
// tear-down below, while these stay unchanged.
termios userSettings{};
termios singleKeySettings{};
struct sigaction ours {};
struct sigaction earlier[kWatchedCount] {};
bool watched[kWatchedCount]{};

// TCSANOW: a handler must not wait for output to drain to a terminal that
// flow control may hold. tcsetattr is async-signal-safe.
void Apply(const termios& settings) { tcsetattr(STDIN_FILENO, TCSANOW, &settings); }

sigset_t WatchedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kWatchedSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

bool IsIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// What is left for the signal to do once the pause has seen it: nothing when
// it is ignored, nor for SIGCONT's default, since the program has continued
// already. Sending SIGCONT again would also drop a stop signal held back
// behind it.
bool NothingLeftToDo(int signal, const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) {
    return false;
  }
  return action.sa_handler == SIG_IGN || (signal == SIGCONT && action.sa_handler == SIG_DFL);
}

std::size_t IndexOf(int signal) {
  std::size_t index = 0;
  while (kWatchedSignals[index] != signal) {
    ++index;
  }
  return index;
}

// Lets the signal act as it would have without the pause: the disposition the
// program had before goes back and the signal is sent again. A default that
// ends or stops the program does so here; a handler installed earlier (a port
// library writing out its trace, say) runs, and may end the program itself.
// Returns when the program goes on, with the pause's handler back in place.
void PassOn(int signal) {
  const struct sigaction& before = earlier[IndexOf(signal)];
  if (NothingLeftToDo(signal, before)) {
    return;
  }
  sigaction(signal, &before, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  sigaction(signal, &ours, nullptr);
}

void OnWatchedSignal(int signal) {
  const int savedErrno = errno;
  // The shell, or whatever runs next, gets the terminal as the user had it.
  if (signal != SIGCONT) {
    Apply(userSettings);
  }
  PassOn(signal);
  // Still running, resumed or spared: the pause still waits for its key. A
  // shell may have put its own settings back while the program was stopped.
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

void WatchSignals() {
  ours.sa_handler = OnWatchedSignal;
  ours.sa_mask = WatchedSet();
  ours.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kWatchedCount; ++i) {
    const int signal = kWatchedSignals[i];
    sigaction(signal, nullptr, &earlier[i]);
    // An ignored signal changes nothing, so the terminal needs nothing either
    // and the signal stays ignored. SIGCONT resumes a stopped program even
    // when it is ignored.
    watched[i] = signal == SIGCONT || !IsIgnored(earlier[i]);
    if (watched[i]) {
      sigaction(signal, &ours, nullptr);
    }
  }
}

void UnwatchSignals() {
  for (std::size_t i = 0; i < kWatchedCount; ++i) {
    if (watched[i]) {
      sigaction(kWatchedSignals[i], &earlier[i], nullptr);
    }
  }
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
