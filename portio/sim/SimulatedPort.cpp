// The port of the simulated "io" library: a simulated programmer holding a
// simulated flash chip, made from the library's settings at the first access
// and kept for the life of the process.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PortBackend.h"
#include "SimSettings.h"
#include "SimulatedFlash.h"
#include "SimulatedProgrammer.h"

namespace {

class SimulatedPort : public portio::PortBackend {
 public:
  explicit SimulatedPort(const sim::SimSettings& settings)
      : flash(settings.manufacturerId, settings.deviceId),
        programmer(flash, settings.fixedStatus) {}

  void Write(std::uint16_t port, std::uint8_t value) override { programmer.Write(port, value); }
  std::uint8_t Read(std::uint16_t port) override { return programmer.Read(port); }

 private:
  sim::SimulatedFlash flash;
  sim::SimulatedProgrammer programmer;
};

sim::SimSettings SettingsOrExit() {
  std::string error;
  const std::optional<sim::SimSettings> settings =
      sim::ReadSimSettings([](const char* name) { return std::getenv(name); }, error);
  if (!settings) {
    std::fprintf(stderr, "io (simulated programmer): %s\n", error.c_str());
    std::exit(1);
  }
  return *settings;
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static SimulatedPort port(SettingsOrExit());
  return port;
}
