#pragma once

#include "app/Console.h"

/// The console of the process: standard output and the platform's pause.
class StandardConsole : public Console {
 public:
  void Write(const std::string& text) override;
  void Pause() override;
};
