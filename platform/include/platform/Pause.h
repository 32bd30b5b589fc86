#pragma once

// The closing "press a key" wait of a console program.

namespace platform {

/// Flushes standard output, prints the prompt of the command processor's PAUSE
/// and waits for one key. Returns at once when standard input is at its end.
void Pause();

}  // namespace platform
