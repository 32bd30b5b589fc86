// SPDX-License-Identifier: MIT

#include "portio/common/EndRun.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ClosingConsole.h"

namespace portio {

void EndRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // The C runtime on Windows buffers standard error that is not the console:
  // the line goes out before any prompt.
  std::fflush(stderr);
  platform::PauseBeforeTheConsoleCloses();
  std::exit(1);
}

}  // namespace portio
