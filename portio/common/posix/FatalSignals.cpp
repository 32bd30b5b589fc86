/*
 * Runs one hook when a signal is about to end the process, then lets that signal act as it would
 * have without the hook. CallOnFatalSignals stores the hook and the earlier dispositions;
 * OnFatalSignal puts the signal's own one back and raises it again. FatalSignalsHeld blocks the
 * same signals for its lifetime.
 */
#include "FatalSignals.h"

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace portio {

namespace {

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void (*finishHook)() = nullptr;
struct sigaction previous[std::size(kFatalSignals)];
bool replaced[std::size(kFatalSignals)] = {};

sigset_t FatalSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kFatalSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

void OnFatalSignal(int signal) {
  const int savedErrno = errno;
  finishHook();
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == signal) {
      sigaction(signal, &previous[i], nullptr);
      replaced[i] = false;
    }
  }
  errno = savedErrno;
  // Blocked until this handler returns; then it meets the disposition it
  // would have met without us.
  raise(signal);
}

}  // namespace

void CallOnFatalSignals(void (*finish)()) {
  finishHook = finish;
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // One handler at a time: a second signal must not end the process while
  // the first is still writing.
  action.sa_mask = FatalSignalSet();
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction before {};
    // A signal already ignored, as SIGHUP is under nohup, stays ignored.
    if (sigaction(kFatalSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
      continue;
    }
    // Saved before the handler goes in: the signal may arrive at once, and OnFatalSignal restores
    // from this entry.
    previous[i] = before;
    replaced[i] = sigaction(kFatalSignals[i], &action, nullptr) == 0;
  }
}

void StopCallingOnFatalSignals() {
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction current {};
    // A handler installed over ours since then is left in place.
    if (replaced[i] && sigaction(kFatalSignals[i], nullptr, &current) == 0 &&
        current.sa_handler == OnFatalSignal) {
      sigaction(kFatalSignals[i], &previous[i], nullptr);
    }
    replaced[i] = false;
  }
}

FatalSignalsHeld::FatalSignalsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof saved, "room for a signal mask");
  const sigset_t set = FatalSignalSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  std::memcpy(saved, &before, sizeof before);
}

FatalSignalsHeld::~FatalSignalsHeld() {
  sigset_t before;
  std::memcpy(&before, saved, sizeof before);
  // The whole earlier mask comes back, so nested holds and signals the caller had blocked stay
  // blocked; one that arrived meanwhile is delivered here.
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace portio
