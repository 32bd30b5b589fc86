// SPDX-License-Identifier: MIT

#include "platform/StandardStreams.h"

namespace platform {

// Nothing to do: a program started without a standard handle keeps the C
// runtime's descriptor for it reserved, so no file opened later takes its
// place, and what is written there is dropped. The program tests start the
// tool without standard output to hold this.
void OpenClosedStandardStreams() {}

}  // namespace platform
