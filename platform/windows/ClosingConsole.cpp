// SPDX-License-Identifier: MIT

#include "platform/ClosingConsole.h"

#include <windows.h>

#include "platform/Pause.h"

namespace platform {

void PauseBeforeTheConsoleCloses() {
  // Room for two: a longer list is not read, but its length is still given.
  DWORD processes[2];
  if (WaitsBeforeItsConsoleCloses(GetConsoleProcessList(processes, 2))) {
    // A pause that cannot run leaves nothing better to do than to end.
    static_cast<void>(Pause());
  }
}

}  // namespace platform
