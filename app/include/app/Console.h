// SPDX-License-Identifier: MIT

#pragma once

#include <string>

/// Where the test run speaks to its user.
class Console {
 public:
  virtual ~Console() {}

  /// Writes `text` as it stands; it is on the console when the call returns.
  virtual void Write(const std::string& text) = 0;

  /// Writes `text`, a message beside the report rather than part of it, where
  /// the user's error messages go; it is on the console when the call returns.
  virtual void WriteMessage(const std::string& text) = 0;

  /// The closing wait for a key, after everything written so far is shown.
  virtual void Pause() = 0;
};
