// SPDX-License-Identifier: MIT

#include "portio/ppdev/ParportBackend.h"

#include <utility>

#include "portio/ppdev/FailureMessages.h"

namespace ppdev {

// Turns reads and writes of I/O addresses into requests on one parallel port device. Prepare,
// WriteRegister and ReadRegister go through Reach, which finds the register, takes the port if the
// device is not open, and otherwise requires the base taken before. Failures go to StopRun, and
// the methods still return cleanly after it, so they do not rely on the run ending there.
ParportBackend::ParportBackend(DeviceCalls& calls, DeviceChooser chooseDevice,
                               portio::RunStopper stopRun)
    : PortBackend(std::move(stopRun)), device(calls), choose(std::move(chooseDevice)) {}

void ParportBackend::Prepare(std::uint16_t firstPort) {
  if (!Stopped()) {
    static_cast<void>(Reach(firstPort));
  }
}

void ParportBackend::WriteRegister(std::uint16_t port, std::uint8_t value) {
  const std::optional<Register> which = Reach(port);
  // Reach comes first, so even a dropped status write takes the port, or stops the run when it
  // lies on another base.
  if (!which || *which == Register::Status) {
    return;
  }
  const int error = *which == Register::Data ? device.WriteData(value) : device.WriteControl(value);
  if (error != 0) {
    StopRun(AccessFailureMessage(deviceName, *which, Access::Write, error));
  }
}

std::uint8_t ParportBackend::ReadRegister(std::uint16_t port) {
  const std::optional<Register> which = Reach(port);
  if (!which) {
    return 0;
  }
  std::uint8_t value = 0;
  int error = 0;
  switch (*which) {
    case Register::Data:
      error = device.ReadData(value);
      break;
    case Register::Status:
      error = device.ReadStatus(value);
      break;
    case Register::Control:
      error = device.ReadControl(value);
      break;
  }
  if (error != 0) {
    StopRun(AccessFailureMessage(deviceName, *which, Access::Read, error));
    return 0;
  }
  return value;
}

std::optional<Register> ParportBackend::Reach(std::uint16_t port) {
  // For example, 0x379 gives base 0x378 and offset 1, the status register; 0x37B gives offset 3
  // and stops before a device is opened.
  const PortLocation location = LocatePort(port);
  const std::optional<Register> which = RegisterAt(location.offset);
  if (!which) {
    StopRun(NoRegisterMessage(port));
    return std::nullopt;
  }
  if (!device.IsOpen()) {
    if (!TakePort(location.base)) {
      return std::nullopt;
    }
  } else if (location.base != takenBase) {
    StopRun(OtherPortMessage(port, deviceName, takenBase));
    return std::nullopt;
  }
  return which;
}

bool ParportBackend::TakePort(std::uint16_t base) {
  const DeviceChoice choice = choose(base);
  if (choice.outcome == DeviceChoice::Outcome::BadSetting ||
      choice.outcome == DeviceChoice::Outcome::NoPortAtBase) {
    StopRun(NoDeviceMessage(choice));
    return false;
  }
  if (const std::optional<OpenFailure> failure = device.Open(choice.device)) {
    StopRun(OpenFailureMessage(choice, *failure));
    return false;
  }
  // Recorded only once Open has succeeded; Reach compares takenBase only while the device is open,
  // so its initial 0 is never matched.
  deviceName = choice.device;
  takenBase = base;
  return true;
}

}  // namespace ppdev
