// SPDX-License-Identifier: MIT
//
// The port of the simulated "io" library, made from the library's settings at
// the first access and kept for the life of the process.

#include <cstdlib>
#include <string>

#include "portio/common/EndRun.h"
#include "portio/common/PortBackend.h"
#include "portio/sim/SimSettings.h"
#include "portio/sim/SimulatedPortBackend.h"

namespace {

sim::SimSettings SettingsOrExit() {
  std::string error;
  const std::optional<sim::SimSettings> settings =
      sim::ReadSimSettings([](const char* name) { return std::getenv(name); }, error);
  if (!settings) {
    portio::EndRun("io (simulated programmer): " + error);
  }
  return *settings;
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static sim::SimulatedPortBackend port(SettingsOrExit(), portio::EndRun);
  return port;
}
