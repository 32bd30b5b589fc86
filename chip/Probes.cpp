// SPDX-License-Identifier: MIT

#include "chip/Probes.h"

#include "chip/ChipCommands.h"
#include "chip/FlashChip.h"

namespace {

/// The chip needs this long after a software command before it answers in
/// its new mode.
constexpr unsigned int kCommandSettleMicroseconds = 20000;

void Unlock(FlashChip& chip) {
  chip.WriteByte(kUnlockAddress1, kUnlockByte1);
  chip.WriteByte(kUnlockAddress2, kUnlockByte2);
}

void Command(FlashChip& chip, unsigned char command) {
  Unlock(chip);
  chip.WriteByte(kUnlockAddress1, command);
}

ProbeResult ReadPair(FlashChip& chip, unsigned int lowAddress, unsigned int highAddress) {
  const unsigned int low = chip.ReadByte(lowAddress);
  const unsigned int high = chip.ReadByte(highAddress);
  return static_cast<ProbeResult>(low + 256 * high);
}

}  // namespace

ProbeResult Probe1(FlashChip& chip) {
  chip.BeginAccess();
  Command(chip, kCommandIdentificationExit);
  chip.Delay(kCommandSettleMicroseconds);
  Command(chip, kCommandIdentificationEntry);
  chip.Delay(kCommandSettleMicroseconds);
  return ReadPair(chip, kManufacturerIdAddress, kDeviceIdAddress);
}

ProbeResult Probe2(FlashChip& chip) {
  // Read first: identification mode from Probe1 is still on.
  const ProbeResult result = ReadPair(chip, kBottomBlockStatusAddress, kTopBlockStatusAddress);
  Command(chip, kCommandSetup);
  Command(chip, kCommandBlockLock);
  // One more cycle after the command: 0xAA to the second unlock address.
  chip.WriteByte(kUnlockAddress2, kUnlockByte1);
  chip.Delay(kCommandSettleMicroseconds);
  Command(chip, kCommandIdentificationExit);
  chip.Delay(kCommandSettleMicroseconds);
  return result;
}

ProbeResult Probe3(FlashChip& chip) {
  Command(chip, kCommandIdentificationEntry);
  chip.Delay(kCommandSettleMicroseconds);
  const ProbeResult result = ReadPair(chip, kBottomBlockStatusAddress, kTopBlockStatusAddress);
  Command(chip, kCommandIdentificationExit);
  chip.Delay(kCommandSettleMicroseconds);
  chip.EndAccess();
  return result;
}
