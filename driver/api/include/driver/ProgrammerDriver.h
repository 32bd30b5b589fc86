// SPDX-License-Identifier: MIT

#pragma once

// The operations through which the chip layer drives a flash programmer.

/// What Initialize reports: the programmer is up and ready for chip access.
constexpr int kProgrammerReady = 1;
/// What Initialize reports: the port library is missing or lacks an entry
/// point the driver needs; no port was touched.
constexpr int kPortLibraryUnusable = -1;
/// What Initialize reports: the programmer was reached but failed a test of
/// its hardware.
constexpr int kHardwareTestFailed = 0;

/// Register index of ModifyPort: the parallel port's data register (base port).
constexpr int kDataRegister = 0;
/// Register index of the status register (base port + 1).
constexpr int kStatusRegister = 1;
/// Register index of the control register (base port + 2).
constexpr int kControlRegister = 2;

class ProgrammerDriver {
 public:
  virtual ~ProgrammerDriver() {}

  /// Busy-waits for `microseconds` less the cost of one counter read.
  virtual void Delay(unsigned int microseconds) = 0;

  /// Applies a set/clear word (high byte: bits to clear, low byte: bits to set;
  /// a bit in both ends up set) to one register's shadow and writes the result
  /// to the port, changed or not.
  virtual void ModifyPort(int registerIndex, unsigned short word) = 0;

  /// Sends the low `bitCount` bits of `value` serially, most significant first.
  /// Leaves serial mode on and data bits 0 and 1 low.
  virtual void ShiftAddress(unsigned int value, unsigned char bitCount) = 0;

  /// Clocks one byte in from the programmer, most significant bit first.
  virtual unsigned char ReadData() = 0;

  /// Switches to parallel mode and puts `value` on the data lines. Parallel
  /// mode stays on: the caller ends it.
  virtual void WriteData(unsigned char value) = 0;

  /// Brings the programmer up. Returns kProgrammerReady, kPortLibraryUnusable
  /// or kHardwareTestFailed.
  virtual int Initialize() = 0;
};
