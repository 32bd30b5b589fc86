#pragma once

#include <string>

#include "app/Console.h"

/// A console that keeps what is written, and marks the pause as "<PAUSE>".
class RecordingConsole : public Console {
 public:
  void Write(const std::string& text) override { transcript += text; }
  void Pause() override { transcript += "<PAUSE>"; }

  std::string transcript;
};
