// SPDX-License-Identifier: MIT

#pragma once

// The console window that closes with the program: on Windows a console made
// for the program alone (as when it is started from Explorer) goes when the
// program ends, and a line written just before would never be read.

namespace platform {

/// Whether a program that stops on its console, which `consoleProcesses`
/// processes are attached to (GetConsoleProcessList's count), waits for a key
/// first: only when it is alone there, since its console then closes with
/// it. A console it shares with a command prompt, a script or the program
/// that started it stays; 0 is no console at all, where nobody sees a line.
constexpr bool WaitsBeforeItsConsoleCloses(unsigned long consoleProcesses) {
  return consoleProcesses == 1;
}

/// Runs the closing pause (Pause()) when the console closes with the
/// program, so that what it wrote last can be read; on a system whose
/// terminal outlives its programs it does nothing.
void PauseBeforeTheConsoleCloses();

}  // namespace platform
