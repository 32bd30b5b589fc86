#pragma once

namespace portio {

/// Makes `finish` run when one of the signals that end a process by default
/// arrives (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE), after which the
/// signal takes the effect it would have had: the disposition in place before
/// comes back and the signal is raised again. A signal that was ignored stays
/// ignored. `finish` must be async-signal-safe. Nothing on Windows, where
/// these end a console program without a handler of ours.
void CallOnFatalSignals(void (*finish)());

/// Puts back the dispositions CallOnFatalSignals replaced, where they are
/// still ours: code about to be unloaded must not be left as a handler.
void StopCallingOnFatalSignals();

/// Holds those signals back for its lifetime, so that work which must not be
/// cut short completes before one takes effect.
class FatalSignalsHeld {
 public:
  FatalSignalsHeld();
  ~FatalSignalsHeld();
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

 private:
  unsigned char saved[256];  ///< the signal mask before, where there is one
};

}  // namespace portio
