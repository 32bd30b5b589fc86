// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "portio/common/PortBackend.h"
#include "portio/sim/SimSettings.h"
#include "portio/sim/SimulatedFlash.h"
#include "portio/sim/SimulatedProgrammer.h"

namespace sim {

/// The port of the simulated library: the programmer's three registers at
/// SimulatedProgrammer::kBasePort, holding a flash chip made from the
/// settings. An access to any other port stops the run, as a real port's
/// library does for a port it does not drive.
class SimulatedPortBackend : public portio::PortBackend {
 public:
  SimulatedPortBackend(const SimSettings& settings, portio::RunStopper stopRun);

 private:
  void WriteRegister(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t ReadRegister(std::uint16_t port) override;

  /// False, after stopping the run, for a port that is none of the
  /// programmer's registers.
  bool Reach(std::uint16_t port);

  SimulatedFlash flash;
  SimulatedProgrammer programmer;
};

}  // namespace sim
