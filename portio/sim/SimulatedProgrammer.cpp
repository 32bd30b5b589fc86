// SPDX-License-Identifier: MIT

#include "portio/sim/SimulatedProgrammer.h"

namespace sim {

namespace {

// Models the programmer as latched registers whose bit changes do the work. Data writes shift in
// an address or fetch and shift a chip byte, control writes strobe the data byte into the chip,
// and status reads show one read-back bit. All share the same address, so it must be shifted in
// before a fetch or a strobe.
constexpr std::uint8_t kAddressClock = 0x01;
constexpr std::uint8_t kAddressBit = 0x02;
constexpr std::uint8_t kReadClock = 0x04;
constexpr std::uint8_t kParallelMode = 0x02;
constexpr std::uint8_t kWriteStrobe = 0x08;
constexpr std::uint8_t kReadBackLine = 0x40;
constexpr std::uint32_t kAddressMask = 0xFFFFFF;

}  // namespace

SimulatedProgrammer::SimulatedProgrammer(SimulatedFlash& flash,
                                         std::optional<std::uint8_t> fixedStatus)
    : chip(flash), statusOverride(fixedStatus) {}

void SimulatedProgrammer::Write(std::uint16_t port, std::uint8_t value) {
  switch (port - kBasePort) {
    case 0:
      WriteData(value);
      return;
    case 1:
      return;  // an input register: the write changes no line
    case 2:
      WriteControl(value);
      return;
    default:
      return;
  }
}

std::uint8_t SimulatedProgrammer::Read(std::uint16_t port) const {
  switch (port - kBasePort) {
    case 0:
      return data;
    case 1:
      if (statusOverride) {
        return *statusOverride;
      }
      // A top bit of 1 reads as 0x87 and a top bit of 0 as 0xC7.
      return (readBack & 0x80) != 0 ? kIdleStatusLines
                                    : static_cast<std::uint8_t>(kIdleStatusLines | kReadBackLine);
    case 2:
      return control;
    default:
      return 0xFF;
  }
}

void SimulatedProgrammer::WriteData(std::uint8_t value) {
  // Going from 0x02 to 0x03 gives 0x01 and clocks once; writing 0x03 again gives 0 and clocks
  // nothing.
  const auto rising = static_cast<std::uint8_t>(~data & value);
  data = value;
  if ((control & kParallelMode) != 0) {
    return;
  }
  // The address clock comes first, so a write raising both clocks fetches from the new address.
  if ((rising & kAddressClock) != 0) {
    const std::uint32_t bit = (value & kAddressBit) != 0 ? 1U : 0U;
    address = ((address << 1) | bit) & kAddressMask;
  }
  if ((rising & kReadClock) != 0) {
    readBack =
        (value & kAddressBit) != 0 ? chip.Read(address) : static_cast<std::uint8_t>(readBack << 1);
  }
}

void SimulatedProgrammer::WriteControl(std::uint8_t value) {
  const auto falling = static_cast<std::uint8_t>(control & ~value);
  control = value;
  // 0x0B to 0x03 writes the byte; 0x0B to 0x01 does not, because the new value has left parallel
  // mode.
  if ((falling & kWriteStrobe) != 0 && (value & kParallelMode) != 0) {
    chip.Write(address, data);
  }
}

}  // namespace sim
