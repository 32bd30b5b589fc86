// SPDX-License-Identifier: MIT
//
// Reads back the data register of a parallel port through ppdev and prints it
// as two hexadecimal digits: what the last program to drive the port left on
// its data lines. Usage: read-data-register /dev/parportN

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read-data-register /dev/parportN\n");
    return 2;
  }
  const int device = ::open(argv[1], O_RDWR | O_CLOEXEC);
  if (device < 0) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  unsigned char data = 0;
  // The data latch is read through the port's driver, which needs the port
  // claimed; claiming does not touch the data lines.
  if (::ioctl(device, PPCLAIM) != 0 || ::ioctl(device, PPRDATA, &data) != 0) {
    std::fprintf(stderr, "cannot read the data register of %s: %s\n", argv[1],
                 std::strerror(errno));
    ::close(device);
    return 1;
  }
  ::ioctl(device, PPRELEASE);
  ::close(device);
  std::printf("%02X\n", data);
  return 0;
}
