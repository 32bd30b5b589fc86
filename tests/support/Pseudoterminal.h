// SPDX-License-Identifier: MIT

#pragma once

// A pseudo-terminal for tests of programs that talk to a terminal: the test
// holds the master side, as a terminal window does, and a descriptor of its
// own on the slave side to look at the terminal's settings and input queue.

#include <termios.h>

#include <chrono>
#include <string>

namespace testing_support {

/// How long a test waits for what a program does at once: output, a change of
/// settings, the end of a process. Far longer than any loaded machine needs, so
/// only a test that is failing waits this long.
inline constexpr std::chrono::seconds kPatience{30};

class Pseudoterminal {
 public:
  /// Opens a new pair; a failure fails the test and leaves IsOpen() false.
  Pseudoterminal();
  ~Pseudoterminal();
  Pseudoterminal(const Pseudoterminal&) = delete;
  Pseudoterminal& operator=(const Pseudoterminal&) = delete;

  bool IsOpen() const { return master >= 0 && slave >= 0; }
  /// The test's descriptor of the slave side, for a program to take over.
  int SlaveDescriptor() const { return slave; }

  /// The terminal's settings now; a failure fails the test.
  termios Settings() const;
  /// Sets the terminal's settings at once, as stty does.
  void Apply(const termios& settings) const;

  /// Sends `keys` as the keyboard would, in one piece.
  void Type(const std::string& keys) const;

  /// Reads what programs write to the terminal until `text` has appeared in
  /// it. False when the output stops without it for much longer than any
  /// program here needs.
  bool WaitForOutput(const std::string& text);
  /// What has been read from the terminal so far.
  const std::string& Output() const { return output; }

  /// Takes whatever is in the terminal's input queue, typed but unread.
  /// Leaves the settings as they were.
  std::string TakeUnreadInput() const;

  /// Everything written to the terminal, once every program on it has ended:
  /// closes the test's slave side and reads until the terminal hangs up.
  std::string FinalOutput();

 private:
  /// Waits for output and adds it; false at the terminal's hang-up or when
  /// nothing comes for long.
  bool ReadMore();

  int master = -1;
  int slave = -1;
  std::string output;
};

/// Every field of the settings, in the order `stty -g` gives them, as text,
/// so that two sets compare field by field and a difference shows.
std::string SettingsText(const termios& settings);

/// The settings a program gets when it takes single keys: no line editing,
/// no echo, no signal keys.
bool TakesSingleKeys(const termios& settings);

}  // namespace testing_support
