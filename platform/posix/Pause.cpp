// SPDX-License-Identifier: MIT

#include "platform/Pause.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "SingleKeyMode.h"

namespace platform {

namespace {

constexpr char kPrompt[] = "Press any key to continue . . . ";

// Reads one byte; end of input and errors count as the key, so a run with
// standard input closed never hangs here.
void ReadOneByte() {
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string Pause() {
  std::fflush(stdout);
  {
    // On a terminal, single-key mode is on before the prompt shows, so a key
    // pressed as soon as it appears is neither echoed nor held for Enter.
    // Ctrl-C is a key like any other here, and cannot leave the terminal in
    // that mode.
    const SingleKeyMode singleKey;
    std::fputs(kPrompt, stdout);
    std::fflush(stdout);
    ReadOneByte();
    // One key press ends the pause: what else an arrow or function key sent
    // (ESC [ A) is not left for the program that reads the terminal next.
    singleKey.DiscardUnreadInput();
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
  return {};
}

}  // namespace platform
