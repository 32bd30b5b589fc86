// SPDX-License-Identifier: MIT

#pragma once

// How the programmer is wired to the parallel port: its three registers at
// the tool's base port, and the role of each register bit the programmer
// uses.

#include <cstdint>

namespace trace {

constexpr std::uint16_t kDataPort = 0x378;
constexpr std::uint16_t kStatusPort = 0x379;
constexpr std::uint16_t kControlPort = 0x37A;

// Data register.
/// Rising edge clocks the address bit into the programmer's address register.
constexpr unsigned int kAddressClock = 0x01;
/// The address bit; high during a read clock pulse it makes that pulse a load.
constexpr unsigned int kAddressData = 0x02;
/// Rising edge loads the read-back register (address bit high) or shifts it.
constexpr unsigned int kReadClock = 0x04;

// Control register.
constexpr unsigned int kHold = 0x01;
/// The data lines carry a chip byte and clock nothing.
constexpr unsigned int kParallelMode = 0x02;
constexpr unsigned int kChipAccess = 0x04;
/// Falling edge in parallel mode writes the data byte to the chip.
constexpr unsigned int kWriteStrobe = 0x08;
/// The control register at rest: held, the strobe line idle.
constexpr unsigned int kParked = kHold | kWriteStrobe;

// Status register.
/// The read-back register's top bit, inverted: a low line is a 1 bit.
constexpr unsigned int kReadBack = 0x40;
/// The status samples of one read-back, a bit each, top bit first.
constexpr int kReadBackSamples = 8;
/// Not used by the programmer; the port inverts it between pin and register.
constexpr unsigned int kBusy = 0x80;

/// The bits the port inverts between its control register and the connector.
constexpr unsigned int kControlInvertedAtPins = 0x0B;
/// The bits the port inverts between the connector and its status register.
constexpr unsigned int kStatusInvertedAtPins = 0x80;

}  // namespace trace
