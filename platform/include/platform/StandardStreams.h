// SPDX-License-Identifier: MIT

#pragma once

namespace platform {

/// Gives each of standard input, output and error that the process was
/// started without the null device, so that the next file or device opened
/// can never take its place and receive what is meant for the console.
void OpenClosedStandardStreams();

}  // namespace platform
