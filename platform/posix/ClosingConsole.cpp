// SPDX-License-Identifier: MIT

#include "platform/ClosingConsole.h"

namespace platform {

// A terminal stays open when the program in it ends.
void PauseBeforeTheConsoleCloses() {}

}  // namespace platform
