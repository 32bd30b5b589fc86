// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "portio/common/PortBackend.h"
#include "portio/ppdev/DeviceCalls.h"
#include "portio/ppdev/DeviceLookup.h"
#include "portio/ppdev/ParportDevice.h"
#include "portio/ppdev/ParportRegisters.h"

namespace ppdev {

/// Chooses the device for the parallel port at a base.
using DeviceChooser = std::function<DeviceChoice(std::uint16_t base)>;

/// Port access on one parallel port through the kernel. The first access
/// chooses and takes the port whose base it lies on; every later access must
/// lie on the same port. Data and control writes go to the port as they are;
/// reads return the data latch, the status lines and the kernel's copy of the
/// four control lines. A write to the status register, which is read-only, is
/// dropped. Anything that cannot be done stops the run.
class ParportBackend : public portio::PortBackend {
 public:
  ParportBackend(DeviceCalls& calls, DeviceChooser chooseDevice, portio::RunStopper stopRun);

  /// Takes the port that `firstPort` lies on, so that a port that cannot be
  /// had stops the run before anything else is set up. No register is touched.
  void Prepare(std::uint16_t firstPort) override;

 private:
  void WriteRegister(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t ReadRegister(std::uint16_t port) override;

  /// The register at `port`, taking the port first if this is the first
  /// access; nothing, after stopping the run, when it cannot be reached.
  std::optional<Register> Reach(std::uint16_t port);
  bool TakePort(std::uint16_t base);

  ParportDevice device;
  DeviceChooser choose;
  std::string deviceName;
  std::uint16_t takenBase = 0;
};

}  // namespace ppdev
