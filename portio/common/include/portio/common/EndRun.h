// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace portio {

/// Ends the run: `message` as one line on standard error, then, on a console
/// that closes with the program, the closing pause, and exit status 1. The
/// entry points cannot report a failure and the program only checks that
/// they exist, so an access that cannot be made, or whose trace line cannot
/// be written, ends the run where it happens: a run must never report on a
/// port access that went nowhere or that its trace does not show.
[[noreturn]] void EndRun(const std::string& message);

}  // namespace portio
