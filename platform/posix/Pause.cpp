#include "platform/Pause.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

// One keystroke without Enter: the terminal leaves line mode and echo for the
// length of the read and gets its own settings back afterwards. Ctrl-C is
// taken as the key too, so the terminal is never left in that mode.
void ReadOneKeystroke() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    ReadOneByte();
    return;
  }
  termios single = saved;
  single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &single);
  ReadOneByte();
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

void Pause() {
  std::fputs(kPrompt, stdout);
  std::fflush(stdout);
  if (isatty(STDIN_FILENO)) {
    ReadOneKeystroke();
  } else {
    ReadOneByte();
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace platform
