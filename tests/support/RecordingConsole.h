// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "app/Console.h"

/// A console that keeps what is written, the report and the messages apart,
/// and marks the pause as "<PAUSE>" in both.
class RecordingConsole : public Console {
 public:
  void Write(const std::string& text) override { transcript += text; }
  void WriteMessage(const std::string& text) override { messages += text; }
  void Pause() override {
    transcript += "<PAUSE>";
    messages += "<PAUSE>";
  }

  std::string transcript;
  std::string messages;
};
