#include "platform/StandardStreams.h"

namespace platform {

// A console program started without a standard handle gets a C runtime
// stream whose writes fail; files the program or its library opens get
// descriptors of their own, never 0, 1 or 2. Nothing to do.
void OpenClosedStandardStreams() {}

}  // namespace platform
