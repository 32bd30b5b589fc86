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

  int Initialize();
  void Delay(unsigned int microseconds);
  void SetControl(unsigned short word);
  void SetData(unsigned short word);
  void ShiftAddress(unsigned int value, unsigned char bitCount);
  unsigned char ReadData();
  void WriteData(unsigned char value);

 private:
  ProgrammerDriver* const driver;
};
