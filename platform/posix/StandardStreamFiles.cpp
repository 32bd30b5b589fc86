// SPDX-License-Identifier: MIT
//
// What the trace tool asks of its standard streams, apart from what every
// program needs: the probe program links none of it.

#include "platform/StandardStreams.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// POSIX streams have no text mode: their bytes are the file's.
void UseBinaryStandardStreams() {}

bool StandardInputReads(const std::string& path) {
  struct stat input {};
  struct stat file {};
  return fstat(STDIN_FILENO, &input) == 0 && stat(path.c_str(), &file) == 0 &&
         input.st_dev == file.st_dev && input.st_ino == file.st_ino;
}

}  // namespace platform
