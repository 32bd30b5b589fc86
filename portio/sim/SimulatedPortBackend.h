#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "portio/common/PortBackend.h"
#include "portio/sim/SimSettings.h"
#include "portio/sim/SimulatedFlash.h"
#include "portio/sim/SimulatedProgrammer.h"

namespace sim {

/// Ends the run with one line for the user. In the library it does not
/// return; when it does (in tests), no access reaches the programmer after it.
using RunStopper = std::function<void(const std::string& message)>;

/// The port of the simulated library: the programmer's three registers at
/// SimulatedProgrammer::kBasePort, holding a flash chip made from the
/// settings. An access to any other port stops the run, as a real port's
/// library does for a port it does not drive.
class SimulatedPortBackend : public portio::PortBackend {
 public:
  SimulatedPortBackend(const SimSettings& settings, RunStopper stopRun);

  void Write(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t Read(std::uint16_t port) override;

 private:
  /// False, after stopping the run, for a port that is none of the
  /// programmer's registers; false for every access once stopped.
  bool Reach(std::uint16_t port);

  SimulatedFlash flash;
  SimulatedProgrammer programmer;
  RunStopper stop;
  bool stopped = false;
};

}  // namespace sim
