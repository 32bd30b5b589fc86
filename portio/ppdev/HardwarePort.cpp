// The port of the hardware "io" library: the machine's parallel port through
// the kernel's ppdev driver, taken at the first access and given back when the
// library is released or the process ends.

#include <cstdlib>
#include <string>

#include "DeviceCalls.h"
#include "DeviceLookup.h"
#include "ParportBackend.h"
#include "PortBackend.h"
#include "StopRun.h"

namespace {

ppdev::DeviceChoice ChooseSystemDevice(std::uint16_t base) {
  return ppdev::ChooseDevice(base, std::getenv(ppdev::kDeviceSetting), "/proc");
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static ppdev::SystemDeviceCalls calls;
  static ppdev::ParportBackend port(calls, ChooseSystemDevice, portio::StopRun);
  return port;
}
