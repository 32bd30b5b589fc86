// SPDX-License-Identifier: MIT

#pragma once

class ProgrammerDriver;

/// The flash chip as a byte-addressed device with a 24-bit address space,
/// built from the operations of a programmer driver that it does not own.
class FlashChip {
 public:
  explicit FlashChip(ProgrammerDriver* driver);

  /// One read cycle: shifts out `address` and clocks the byte there back in.
  unsigned char ReadByte(unsigned int address);

  /// One write cycle: shifts out `address`, presents `value` in parallel and
  /// strobes it into the chip. Leaves parallel mode off.
  void WriteByte(unsigned int address, unsigned char value);

  /// Opens chip access (control bit 2 high) and lets the chip settle.
  void BeginAccess();

  /// Closes chip access and leaves the control register parked.
  void EndAccess();

  // One driver operation each, for the probes' own sequences.

  /// Brings the programmer up; returns the driver's kProgrammerReady,
  /// kPortLibraryUnusable or kHardwareTestFailed.
  int Initialize();

  /// Waits `microseconds` on the driver's counter, e.g. for a command to take
  /// effect in the chip.
  void Delay(unsigned int microseconds);

  /// Applies a set/clear word to the control register and writes it out.
  void SetControl(unsigned short word);

  /// Applies a set/clear word to the data register and writes it out.
  void SetData(unsigned short word);

  /// Sends the low `bitCount` bits of `value`, most significant first; leaves
  /// serial mode on and the address clock and bit lines low.
  void ShiftAddress(unsigned int value, unsigned char bitCount);

  /// Clocks in the byte at the address last shifted out.
  unsigned char ReadData();

  /// Puts `value` on the data lines in parallel mode, which stays on.
  void WriteData(unsigned char value);

 private:
  ProgrammerDriver* const driver;
};
