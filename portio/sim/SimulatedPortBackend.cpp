#include "portio/sim/SimulatedPortBackend.h"

#include <cstdio>
#include <utility>

namespace sim {

namespace {

// What a read returns after the run was stopped: the lines of an undriven bus.
constexpr std::uint8_t kUndrivenBus = 0xFF;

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

SimulatedPortBackend::SimulatedPortBackend(const SimSettings& settings, RunStopper stopRun)
    : flash(settings.manufacturerId, settings.deviceId),
      programmer(flash, settings.fixedStatus),
      stop(std::move(stopRun)) {}

void SimulatedPortBackend::Write(std::uint16_t port, std::uint8_t value) {
  if (Reach(port)) {
    programmer.Write(port, value);
  }
}

std::uint8_t SimulatedPortBackend::Read(std::uint16_t port) {
  return Reach(port) ? programmer.Read(port) : kUndrivenBus;
}

bool SimulatedPortBackend::Reach(std::uint16_t port) {
  if (stopped) {
    return false;
  }
  if (!SimulatedProgrammer::HasRegister(port)) {
    stopped = true;
    stop(NoRegisterMessage(port));
    return false;
  }
  return true;
}

}  // namespace sim
