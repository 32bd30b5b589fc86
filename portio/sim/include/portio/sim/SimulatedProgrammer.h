// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

#include "portio/sim/SimulatedFlash.h"

namespace sim {

/// The programmer behind a parallel port at kBasePort, modelled at the level
/// of register bits and their edges:
/// - data bit 0 rising clocks data bit 1 into a 24-bit address register;
/// - data bit 2 rising loads the read-back register from the chip at that
///   address while data bit 1 is high, and shifts it left by one otherwise;
///   its top bit shows inverted on status bit 6;
/// - while control bit 1 (parallel mode) is set the data lines carry a chip
///   byte and clock nothing; control bit 3 falling then writes it to the chip.
/// Only the three registers are modelled: HasRegister tells them.
class SimulatedProgrammer {
 public:
  static constexpr std::uint16_t kBasePort = 0x378;
  /// Status lines other than bit 6 read as this fixed pattern.
  static constexpr std::uint8_t kIdleStatusLines = 0x87;

  /// `fixedStatus`, when given, is what every status read returns.
  SimulatedProgrammer(SimulatedFlash& flash, std::optional<std::uint8_t> fixedStatus);

  /// Whether `port` is one of the programmer's three registers.
  static constexpr bool HasRegister(std::uint16_t port) {
    return port >= kBasePort && port <= kBasePort + 2;
  }

  /// Takes a byte at one of the three registers; a write to the status
  /// register, an input, changes nothing.
  void Write(std::uint16_t port, std::uint8_t value);
  /// The byte at one of the three registers.
  std::uint8_t Read(std::uint16_t port) const;

  std::uint32_t ShiftedAddress() const { return address; }

 private:
  void WriteData(std::uint8_t value);
  void WriteControl(std::uint8_t value);

  SimulatedFlash& chip;
  std::optional<std::uint8_t> statusOverride;
  std::uint8_t data = 0;
  std::uint8_t control = 0;
  std::uint32_t address = 0;
  std::uint8_t readBack = 0;
};

}  // namespace sim
