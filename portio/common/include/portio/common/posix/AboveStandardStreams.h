// SPDX-License-Identifier: MIT

#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace portio {

/// `descriptor` moved to 3 or above, close-on-exec, when it took the place of
/// a closed standard stream; a host program that later writes to its standard
/// output must not write into our file or device. -1 with errno on failure,
/// the descriptor given being closed either way.
inline int AboveStandardStreams(int descriptor) {
  if (descriptor > STDERR_FILENO) {
    return descriptor;
  }
  const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  close(descriptor);
  errno = error;
  return moved;
}

}  // namespace portio
