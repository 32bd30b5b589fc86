// The port of the simulated "io" library, made from the library's settings at
// the first access and kept for the life of the process.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PortBackend.h"
#include "SimSettings.h"
#include "SimulatedPortBackend.h"

namespace {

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

// The entry points cannot report a failure, so an access the programmer
// cannot take ends the run here: a run must never report on a port access
// that went nowhere.
[[noreturn]] void StopRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static sim::SimulatedPortBackend port(SettingsOrExit(), StopRun);
  return port;
}
