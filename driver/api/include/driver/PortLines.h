// SPDX-License-Identifier: MIT

#pragma once

// What the programmer makes of each parallel-port line, and the set/clear
// words that ModifyPort applies.

using SetClearWord = unsigned short;

/// A word that sets `bits` and leaves the rest alone.
constexpr SetClearWord SetBits(unsigned int bits) { return static_cast<SetClearWord>(bits & 0xFF); }

/// A word that clears `bits` and leaves the rest alone.
constexpr SetClearWord ClearBits(unsigned int bits) {
  return static_cast<SetClearWord>((bits & 0xFF) << 8);
}

/// A word that clears `clear` and then sets `set`.
constexpr SetClearWord ClearThenSet(unsigned int clear, unsigned int set) {
  return static_cast<SetClearWord>(ClearBits(clear) | SetBits(set));
}

/// A word that makes the register exactly `value`.
constexpr SetClearWord ReplaceWith(unsigned int value) { return ClearThenSet(0xFF, value); }

// Data register, serial traffic.
/// Address clock: the programmer takes the address bit on its rising edge.
constexpr unsigned int kDataAddressClock = 0x01;
/// The address bit being sent; held high around the read-back load pulse.
constexpr unsigned int kDataAddressBit = 0x02;
/// Read clock: loads the read-back register (with kDataAddressBit high) or
/// shifts it by one bit.
constexpr unsigned int kDataReadClock = 0x04;

// Control register.
/// Held high whenever the programmer is idle or in chip access.
constexpr unsigned int kControlHold = 0x01;
/// Parallel mode: the data lines carry a chip byte and clock nothing.
constexpr unsigned int kControlParallelMode = 0x02;
/// Raised for bring-up and for the duration of chip access.
constexpr unsigned int kControlChipAccess = 0x04;
/// Write strobe of a chip write cycle.
constexpr unsigned int kControlWriteStrobe = 0x08;
/// The control register at rest.
constexpr unsigned int kControlParked = kControlHold | kControlWriteStrobe;

// Status register.
/// Serial read-back data, inverted: a low line is a 1 bit.
constexpr unsigned int kStatusReadBackInverted = 0x40;
