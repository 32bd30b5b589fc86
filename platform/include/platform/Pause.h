// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// The closing "press a key" wait of a console program.

namespace platform {

/// Flushes standard output, prints the prompt of the command processor's PAUSE
/// and waits for one key. Returns at once when standard input is at its end.
/// At a terminal one key press ends it, unechoed and without Enter, and the
/// terminal is left as the user had it, also when a signal ends the program
/// during the wait. Returns why the wait could not be made (the
/// command processor did not run), or an empty text when it was.
std::string Pause();

}  // namespace platform
