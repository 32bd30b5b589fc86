// SPDX-License-Identifier: MIT

#include "platform/StandardStreams.h"

namespace platform {

// Nothing to do: a program started without a standard handle keeps the C
// runtime's descriptor for it reserved, so no file opened later takes its
// place, and what is written there is dropped. The program tests start the
// tool without standard output to hold this.
void OpenClosedStandardStreams() {}

// Windows has no file size limit of a process's own, and no signal for one.
void FailWritesPastTheSizeLimit() {}

}  // namespace platform
