#include "portio/ppdev/ParportBackend.h"

#include <utility>

#include "portio/ppdev/FailureMessages.h"

namespace ppdev {

namespace {
// What a read returns after the run was stopped: the lines of an undriven bus.
constexpr std::uint8_t kUndrivenBus = 0xFF;
}  // namespace

ParportBackend::ParportBackend(DeviceCalls& calls, DeviceChooser chooseDevice, RunStopper stopRun)
    : device(calls), choose(std::move(chooseDevice)), stop(std::move(stopRun)) {}

void ParportBackend::Prepare(std::uint16_t firstPort) { static_cast<void>(Reach(firstPort)); }

void ParportBackend::Write(std::uint16_t port, std::uint8_t value) {
  const std::optional<Register> which = Reach(port);
  if (!which || *which == Register::Status) {
    return;
  }
  const int error = *which == Register::Data ? device.WriteData(value) : device.WriteControl(value);
  if (error != 0) {
    Stop(AccessFailureMessage(deviceName, *which, Access::Write, error));
  }
}

std::uint8_t ParportBackend::Read(std::uint16_t port) {
  const std::optional<Register> which = Reach(port);
  if (!which) {
    return kUndrivenBus;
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
    Stop(AccessFailureMessage(deviceName, *which, Access::Read, error));
    return kUndrivenBus;
  }
  return value;
}

std::optional<Register> ParportBackend::Reach(std::uint16_t port) {
  if (stopped) {
    return std::nullopt;
  }
  const PortLocation location = LocatePort(port);
  const std::optional<Register> which = RegisterAt(location.offset);
  if (!which) {
    Stop(NoRegisterMessage(port));
    return std::nullopt;
  }
  if (!device.IsOpen()) {
    if (!TakePort(location.base)) {
      return std::nullopt;
    }
  } else if (location.base != takenBase) {
    Stop(OtherPortMessage(port, deviceName, takenBase));
    return std::nullopt;
  }
  return which;
}

bool ParportBackend::TakePort(std::uint16_t base) {
  const DeviceChoice choice = choose(base);
  if (choice.outcome == DeviceChoice::Outcome::BadSetting ||
      choice.outcome == DeviceChoice::Outcome::NoPortAtBase) {
    Stop(NoDeviceMessage(choice));
    return false;
  }
  if (const std::optional<OpenFailure> failure = device.Open(choice.device)) {
    Stop(OpenFailureMessage(choice, *failure));
    return false;
  }
  deviceName = choice.device;
  takenBase = base;
  return true;
}

void ParportBackend::Stop(const std::string& message) {
  stopped = true;
  stop(message);
}

}  // namespace ppdev
