// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace ppdev {

/// The system calls the port is driven with, behind an interface so that the
/// order of the calls, and what is given back on each failure, can be checked
/// without a parallel port.
class DeviceCalls {
 public:
  virtual ~DeviceCalls() {}

  /// Opens `path` read-write and close-on-exec: a descriptor, or -1 with the
  /// errno in `error`.
  virtual int Open(const std::string& path, int& error) = 0;

  /// Issues the ppdev request on `descriptor`: 0, or the errno.
  virtual int Control(int descriptor, unsigned long request, void* argument) = 0;

  /// The minor number of the character device open on `descriptor` (for a
  /// ppdev device, the kernel's number of its parallel port), or -1.
  virtual int PortNumber(int descriptor) = 0;

  virtual void Close(int descriptor) = 0;
};

/// The real calls: open(2), ioctl(2), fstat(2) and close(2).
class SystemDeviceCalls : public DeviceCalls {
 public:
  int Open(const std::string& path, int& error) override;
  int Control(int descriptor, unsigned long request, void* argument) override;
  int PortNumber(int descriptor) override;
  void Close(int descriptor) override;
};

}  // namespace ppdev
