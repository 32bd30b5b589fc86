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

/// Ends the run with one line for the user. In the library it does not
/// return; when it does (in tests), no port is touched after it.
using RunStopper = std::function<void(const std::string& message)>;

/// Port access on one parallel port through the kernel. The first access
/// chooses and takes the port whose base it lies on; every later access must
/// lie on the same port. Data and control writes go to the port as they are;
/// reads return the data latch, the status lines and the kernel's copy of the
/// four control lines. A write to the status register, which is read-only, is
/// dropped. Anything that cannot be done stops the run, and
/// from then on no access reaches the port.
class ParportBackend : public portio::PortBackend {
 public:
  ParportBackend(DeviceCalls& calls, DeviceChooser chooseDevice, RunStopper stopRun);

  /// Takes the port that `firstPort` lies on, so that a port that cannot be
  /// had stops the run before anything else is set up. No register is touched.
  void Prepare(std::uint16_t firstPort) override;
  void Write(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t Read(std::uint16_t port) override;

 private:
  /// The register at `port`, taking the port first if this is the first
  /// access; nothing once the run is stopped.
  std::optional<Register> Reach(std::uint16_t port);
  bool TakePort(std::uint16_t base);
  void Stop(const std::string& message);

  ParportDevice device;
  DeviceChooser choose;
  RunStopper stop;
  std::string deviceName;
  std::uint16_t takenBase = 0;
  bool stopped = false;
};

}  // namespace ppdev
