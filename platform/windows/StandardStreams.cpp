// SPDX-License-Identifier: MIT

#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace platform {

// Nothing to do: a program started without a standard handle keeps the C
// runtime's descriptor for it reserved, so no file opened later takes its
// place, and what is written there is dropped. The program tests start the
// tool without standard output to hold this.
void OpenClosedStandardStreams() {}

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace platform
