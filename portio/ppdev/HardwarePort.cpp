// SPDX-License-Identifier: MIT
//
// The port of the hardware "io" library: the machine's parallel port through
// the kernel's ppdev driver, taken at the first access and given back when the
// library is released or the process ends.

#include <cstdlib>
#include <string>

#include "portio/common/EndRun.h"
#include "portio/common/PortBackend.h"
#include "portio/ppdev/DeviceCalls.h"
#include "portio/ppdev/DeviceLookup.h"
#include "portio/ppdev/ParportBackend.h"

namespace {

ppdev::DeviceChoice ChooseSystemDevice(std::uint16_t base) {
  return ppdev::ChooseDevice(base, std::getenv(ppdev::kDeviceSetting), "/proc", "/dev");
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static ppdev::SystemDeviceCalls calls;
  static ppdev::ParportBackend port(calls, ChooseSystemDevice, portio::EndRun);
  return port;
}
