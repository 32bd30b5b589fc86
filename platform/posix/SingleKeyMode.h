// SPDX-License-Identifier: MIT

#pragma once

namespace platform {

/// The terminal on standard input taking single keys for the life of the
/// object: no line editing, no echo, no signal keys (Ctrl-C and Ctrl-Z are
/// keys), each byte readable as it comes. The user's own settings come back
/// when the object goes, and also before any signal that the program leaves
/// at its default ends the program meanwhile, which it then does. Signals the
/// program ignores or handles itself are left to it, and so is job control.
/// Does nothing when standard input is no terminal. One object at a time:
/// the signal handler shares one copy of the settings.
class SingleKeyMode {
 public:
  SingleKeyMode();
  ~SingleKeyMode();
  SingleKeyMode(const SingleKeyMode&) = delete;
  SingleKeyMode& operator=(const SingleKeyMode&) = delete;

  /// Throws away what the terminal holds unread, such as the rest of the
  /// bytes of a key that sends several. Does nothing when not on a terminal.
  void DiscardUnreadInput() const;

 private:
  bool onTerminal = false;
};

}  // namespace platform
