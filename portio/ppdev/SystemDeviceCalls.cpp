// SPDX-License-Identifier: MIT

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "portio/common/posix/AboveStandardStreams.h"
#include "portio/ppdev/DeviceCalls.h"

namespace ppdev {

int SystemDeviceCalls::Open(const std::string& path, int& error) {
  // Close-on-exec: a program the caller starts must not inherit the port.
  // Never one of the standard streams, even where the program left one
  // closed: the report would go to the port as printer data.
  const int opened = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  const int descriptor = opened < 0 ? opened : portio::AboveStandardStreams(opened);
  error = descriptor < 0 ? errno : 0;
  return descriptor;
}

int SystemDeviceCalls::Control(int descriptor, unsigned long request, void* argument) {
  // Claiming may wait for the port; a signal during the wait is no failure.
  for (;;) {
    if (::ioctl(descriptor, request, argument) == 0) {
      return 0;
    }
    if (errno != EINTR) {
      return errno;
    }
  }
}

int SystemDeviceCalls::PortNumber(int descriptor) {
  struct stat device {};
  if (::fstat(descriptor, &device) != 0 || !S_ISCHR(device.st_mode)) {
    return -1;
  }
  return static_cast<int>(minor(device.st_rdev));
}

void SystemDeviceCalls::Close(int descriptor) { ::close(descriptor); }

}  // namespace ppdev
