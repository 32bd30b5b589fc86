// SPDX-License-Identifier: MIT

#pragma once

#include "app/Console.h"

/// The console of the process: standard output and the platform's pause.
class StandardConsole : public Console {
 public:
  void Write(const std::string& text) override;
  /// Standard error: the report on standard output stays as it is.
  void WriteMessage(const std::string& text) override;
  void Pause() override;

  /// The exit code for a run that ended with `status`: 1, after one line on
  /// standard error naming what was lost (`written`: "the report", "the
  /// help"), when anything written to standard output did not get there (a
  /// full disk, a closed pipe), else `status`.
  int Finish(int status, const char* written);

 private:
  int writeError = 0;  ///< errno of the first failed write, or 0
};
