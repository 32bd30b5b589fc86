#include "app/StandardConsole.h"

#include <cstdio>

#include "platform/Pause.h"

void StandardConsole::Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // A user watching a slow port sees each line as it comes.
  std::fflush(stdout);
}

void StandardConsole::Pause() { platform::Pause(); }
