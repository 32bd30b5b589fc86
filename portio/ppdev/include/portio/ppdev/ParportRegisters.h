// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

namespace ppdev {

/// The registers of a standard parallel port, at its base address + 0, 1, 2.
enum class Register { Data, Status, Control };

/// Where an I/O address lies: on the parallel port whose base is the address
/// with its two low bits cleared, at `offset` from that base.
struct PortLocation {
  std::uint16_t base;
  unsigned int offset;  ///< 0 to 3
};

constexpr PortLocation LocatePort(std::uint16_t port) {
  return PortLocation{static_cast<std::uint16_t>(port & ~3U), port & 3U};
}

/// The register at `offset` from a base; none at offset 3, which a standard
/// port leaves unused.
constexpr std::optional<Register> RegisterAt(unsigned int offset) {
  switch (offset) {
    case 0:
      return Register::Data;
    case 1:
      return Register::Status;
    case 2:
      return Register::Control;
    default:
      return std::nullopt;
  }
}

constexpr const char* RegisterName(Register which) {
  switch (which) {
    case Register::Data:
      return "data";
    case Register::Status:
      return "status";
    case Register::Control:
      return "control";
  }
  return "?";
}

}  // namespace ppdev
