// SPDX-License-Identifier: MIT

#include "portio/sim/SimulatedPortBackend.h"

#include <cstdio>
#include <utility>

namespace sim {

namespace {

// Connects port accesses to a simulated programmer that holds a simulated flash chip. The write
// and read paths both pass the port through Reach first; it stops the run with the message built
// here when the port is not a register, and otherwise the access goes on to the programmer.
std::string NoRegisterMessage(std::uint16_t port) {
  char message[160];
  std::snprintf(message, sizeof message,
                "io (simulated programmer): port 0x%X is no register of the simulated "
                "programmer (data at 0x%X, status at 0x%X and control at 0x%X); the run stops "
                "here",
                static_cast<unsigned int>(port),
                static_cast<unsigned int>(SimulatedProgrammer::kBasePort),
                static_cast<unsigned int>(SimulatedProgrammer::kBasePort + 1),
                static_cast<unsigned int>(SimulatedProgrammer::kBasePort + 2));
  return message;
}

}  // namespace

// The programmer keeps a reference to the flash, so flash must stay declared before it in the
// class.
SimulatedPortBackend::SimulatedPortBackend(const SimSettings& settings,
                                           portio::RunStopper stopRun)
    : PortBackend(std::move(stopRun)),
      flash(settings.manufacturerId, settings.deviceId),
      programmer(flash, settings.fixedStatus) {}

void SimulatedPortBackend::WriteRegister(std::uint16_t port, std::uint8_t value) {
  if (Reach(port)) {
    programmer.Write(port, value);
  }
}

std::uint8_t SimulatedPortBackend::ReadRegister(std::uint16_t port) {
  return Reach(port) ? programmer.Read(port) : 0;  // stopped: the run reads 0xFF
}

bool SimulatedPortBackend::Reach(std::uint16_t port) {
  if (!SimulatedProgrammer::HasRegister(port)) {
    // StopRun may come back, so the false result keeps the access from the programmer.
    StopRun(NoRegisterMessage(port));
    return false;
  }
  return true;
}

}  // namespace sim
