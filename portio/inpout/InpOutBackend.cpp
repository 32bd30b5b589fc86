// SPDX-License-Identifier: MIT

#include "portio/inpout/InpOutBackend.h"

#include <utility>

#include "portio/common/SettingValue.h"
#include "portio/inpout/FailureMessages.h"
#include "portio/inpout/PortBase.h"

namespace inpout {

namespace {

// Puts the program's three registers on the parallel port the setting names and passes accesses on
// to InpOut. Prepare, reads and writes all go through Reach, which opens InpOut on first use and
// answers with the translated port or with nothing. InpOut's Out and In are called only with a
// port that Reach gave.
constexpr std::uint16_t kStatusOffset = 1;

}  // namespace

InpOutBackend::InpOutBackend(InpOutCalls& calls, const char* baseSetting,
                             portio::RunStopper stopRun)
    : portio::PortBackend(std::move(stopRun)),
      inpOut(calls),
      setting(portio::SettingIsSet(baseSetting) ? std::optional<std::string>(baseSetting)
                                                : std::nullopt) {}

void InpOutBackend::Prepare(std::uint16_t firstPort) { static_cast<void>(Reach(firstPort)); }

void InpOutBackend::WriteRegister(std::uint16_t port, std::uint8_t value) {
  const std::optional<std::uint16_t> target = Reach(port);
  if (target && *target != base + kStatusOffset) {
    inpOut.Out(*target, value);
  }
}

std::uint8_t InpOutBackend::ReadRegister(std::uint16_t port) {
  // Past a stop the common code reads the undriven bus whatever comes back.
  const std::optional<std::uint16_t> target = Reach(port);
  return target ? inpOut.In(*target) : 0xFF;
}

std::optional<std::uint16_t> InpOutBackend::Reach(std::uint16_t port) {
  if (Stopped() || (!open && !Open())) {
    return std::nullopt;
  }
  // Tested after Open, so that the message can name the base in use.
  if (port < kProgramBase || port > kProgramBase + 2) {
    StopRun(NoRegisterMessage(port, base));
    return std::nullopt;
  }
  // With base 0xD010, port 0x37A becomes 0xD012.
  return static_cast<std::uint16_t>(base + (port - kProgramBase));
}

bool InpOutBackend::Open() {
  // Read before InpOut is loaded. An unset setting yields kProgramBase, so when this fails,
  // setting holds a value for the message.
  const std::optional<std::uint16_t> named = ReadPortBase(setting ? setting->c_str() : nullptr);
  if (!named) {
    StopRun(BadBaseMessage(*setting));
    return false;
  }
  if (const std::optional<LoadFailure> failure = inpOut.Open()) {
    StopRun(LoadFailureMessage(*failure));
    return false;
  }
  base = *named;
  open = true;
  return true;
}

}  // namespace inpout
