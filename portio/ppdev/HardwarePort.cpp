// The port of the hardware "io" library: the machine's parallel port through
// the kernel's ppdev driver, taken at the first access and given back when the
// library is released or the process ends.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DeviceCalls.h"
#include "DeviceLookup.h"
#include "ParportBackend.h"
#include "PortBackend.h"

namespace {

// The entry points cannot report a failure and the program only checks that
// they exist, so a port that cannot be reached ends the run here: a run must
// never report on a programmer it never reached.
[[noreturn]] void StopRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

ppdev::DeviceChoice ChooseSystemDevice(std::uint16_t base) {
  return ppdev::ChooseDevice(base, std::getenv(ppdev::kDeviceSetting), "/proc");
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static ppdev::SystemDeviceCalls calls;
  static ppdev::ParportBackend port(calls, ChooseSystemDevice, StopRun);
  return port;
}
