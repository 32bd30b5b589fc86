// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "portio/ppdev/DeviceCalls.h"

namespace ppdev {

/// The steps of taking a parallel port for this process, in their order.
enum class OpenStep {
  Open,           ///< opening the device file
  Exclusive,      ///< asking for exclusive access (PPEXCL)
  Claim,          ///< claiming the port (PPCLAIM)
  DataDirection,  ///< driving the data lines (PPDATADIR forward)
};

/// The step at which taking the port failed, and its errno.
struct OpenFailure {
  OpenStep step;
  int error;
  /// With Claim: the kernel's number of the port the device stands for, or -1.
  int portNumber = -1;
};

/// One parallel port device, held by this process alone from Open to Close.
class ParportDevice {
 public:
  explicit ParportDevice(DeviceCalls& calls);
  /// Releases the port and closes the device, if open.
  ~ParportDevice();
  ParportDevice(const ParportDevice&) = delete;
  ParportDevice& operator=(const ParportDevice&) = delete;

  /// Opens `path`, registers for exclusive access, claims the port and sets
  /// the data lines to output. On failure everything taken so far is given
  /// back (released, closed) and the result names the failed step.
  std::optional<OpenFailure> Open(const std::string& path);

  /// Releases the port and closes the device, if open.
  void Close();

  bool IsOpen() const { return descriptor >= 0; }

  /// Register access through the kernel; each returns 0 or the errno.
  int WriteData(std::uint8_t value);
  int WriteControl(std::uint8_t value);
  int ReadData(std::uint8_t& value);
  int ReadStatus(std::uint8_t& value);
  int ReadControl(std::uint8_t& value);

 private:
  /// One byte from the kernel through a PPR* request; 0 or the errno.
  int ReadRegister(unsigned long request, std::uint8_t& value);

  DeviceCalls& calls;
  int descriptor = -1;
};

}  // namespace ppdev
