// SPDX-License-Identifier: MIT

#include "chip/FlashChip.h"

#include "driver/PortLines.h"
#include "driver/ProgrammerDriver.h"

namespace {

/// The programmer sends 24 address bits to the chip.
constexpr unsigned char kAddressBits = 24;

/// How long the write strobe is held for the chip to latch the byte.
constexpr unsigned int kWriteStrobeMicroseconds = 1;

/// Settling time after chip access is switched on or off.
constexpr unsigned int kAccessSettleMicroseconds = 10;

}  // namespace

FlashChip::FlashChip(ProgrammerDriver* chipDriver) : driver(chipDriver) {}

unsigned char FlashChip::ReadByte(unsigned int address) {
  driver->ShiftAddress(address, kAddressBits);
  return driver->ReadData();
}

void FlashChip::WriteByte(unsigned int address, unsigned char value) {
  driver->ShiftAddress(address, kAddressBits);
  driver->WriteData(value);
  // The chip latches the byte when the strobe drops while parallel mode is on.
  driver->ModifyPort(kControlRegister, SetBits(kControlWriteStrobe));
  driver->Delay(kWriteStrobeMicroseconds);
  driver->ModifyPort(kControlRegister, ClearBits(kControlWriteStrobe));
  driver->ModifyPort(kControlRegister, ClearBits(kControlParallelMode));
}

void FlashChip::BeginAccess() {
  driver->ModifyPort(kControlRegister, SetBits(kControlChipAccess));
  driver->Delay(kAccessSettleMicroseconds);
}

void FlashChip::EndAccess() {
  driver->ModifyPort(kControlRegister, ClearThenSet(kControlParallelMode, kControlParked));
  driver->Delay(kAccessSettleMicroseconds);
  driver->ModifyPort(kControlRegister, ClearBits(kControlChipAccess));
}

int FlashChip::Initialize() { return driver->Initialize(); }

void FlashChip::Delay(unsigned int microseconds) { driver->Delay(microseconds); }

void FlashChip::SetControl(unsigned short word) { driver->ModifyPort(kControlRegister, word); }

void FlashChip::SetData(unsigned short word) { driver->ModifyPort(kDataRegister, word); }

void FlashChip::ShiftAddress(unsigned int value, unsigned char bitCount) {
  driver->ShiftAddress(value, bitCount);
}

unsigned char FlashChip::ReadData() { return driver->ReadData(); }

void FlashChip::WriteData(unsigned char value) { driver->WriteData(value); }
