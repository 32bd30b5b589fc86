#include "InpOutBackend.h"

#include <utility>

#include "FailureMessages.h"
#include "PortBase.h"
#include "SettingValue.h"

namespace inpout {

namespace {

// What a read returns after the run was stopped: the lines of an undriven bus.
constexpr std::uint8_t kUndrivenBus = 0xFF;

constexpr std::uint16_t kStatusOffset = 1;

}  // namespace

InpOutBackend::InpOutBackend(InpOutCalls& calls, const char* baseSetting, RunStopper stopRun)
    : inpOut(calls),
      setting(portio::SettingIsSet(baseSetting) ? std::optional<std::string>(baseSetting)
                                                : std::nullopt),
      stop(std::move(stopRun)) {}

void InpOutBackend::Prepare(std::uint16_t firstPort) { static_cast<void>(Reach(firstPort)); }

void InpOutBackend::Write(std::uint16_t port, std::uint8_t value) {
  const std::optional<std::uint16_t> target = Reach(port);
  if (target && *target != base + kStatusOffset) {
    inpOut.Out(*target, value);
  }
}

std::uint8_t InpOutBackend::Read(std::uint16_t port) {
  const std::optional<std::uint16_t> target = Reach(port);
  return target ? inpOut.In(*target) : kUndrivenBus;
}

std::optional<std::uint16_t> InpOutBackend::Reach(std::uint16_t port) {
  if (stopped || (!open && !Open())) {
    return std::nullopt;
  }
  if (port < kProgramBase || port > kProgramBase + 2) {
    Stop(NoRegisterMessage(port, base));
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(base + (port - kProgramBase));
}

bool InpOutBackend::Open() {
  const std::optional<std::uint16_t> named = ReadPortBase(setting ? setting->c_str() : nullptr);
  if (!named) {
    Stop(BadBaseMessage(*setting));
    return false;
  }
  if (const std::optional<LoadFailure> failure = inpOut.Open()) {
    Stop(LoadFailureMessage(*failure));
    return false;
  }
  base = *named;
  open = true;
  return true;
}

void InpOutBackend::Stop(const std::string& message) {
  stopped = true;
  stop(message);
}

}  // namespace inpout
