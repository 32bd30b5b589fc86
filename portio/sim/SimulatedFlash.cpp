// SPDX-License-Identifier: MIT

#include "portio/sim/SimulatedFlash.h"

namespace sim {

namespace {

// Models a flash chip's command decoder in front of an array that starts erased. Write passes each
// cycle to Advance, which moves step through the unlock sequences; a completed one changes
// identificationMode or locked, and Read answers from these. No write changes the array.
constexpr std::uint32_t kUnlockAddress1 = 0x5555;
constexpr std::uint32_t kUnlockAddress2 = 0x2AAA;
constexpr std::uint8_t kUnlockByte1 = 0xAA;
constexpr std::uint8_t kUnlockByte2 = 0x55;
constexpr std::uint8_t kEnterIdentification = 0x90;
constexpr std::uint8_t kReset = 0xF0;
constexpr std::uint8_t kSetup = 0x80;
constexpr std::uint8_t kLockTopBlock = 0x40;

// Addresses wrap at kSize, so command cycles match at every alias. kSize must exceed 0x5555, or
// the first unlock address could never match.
constexpr std::uint32_t Offset(std::uint32_t address) { return address % SimulatedFlash::kSize; }

}  // namespace

SimulatedFlash::SimulatedFlash(std::uint8_t manufacturerId, std::uint8_t deviceId)
    : manufacturer(manufacturerId), device(deviceId), array(kSize, kErased) {}

std::uint8_t SimulatedFlash::Read(std::uint32_t address) const {
  if (!identificationMode) {
    return array[Offset(address)];
  }
  switch (address & 0x3) {
    case 0:
      return manufacturer;
    case 1:
      return device;
    case 2:
      // The low two bits select the answer, the whole address selects the block.
      return BlockLocked(address) ? 0x01 : 0x00;
    default:
      return 0x00;
  }
}

bool SimulatedFlash::BlockLocked(std::uint32_t address) const {
  return locked[Offset(address) / kBlockSize];
}

void SimulatedFlash::Write(std::uint32_t address, std::uint8_t value) {
  const std::uint32_t offset = Offset(address);
  // For example, a second 0xAA at 0x5555 fails in Unlock1, then passes from Idle and leaves step
  // at Unlock1. The retry cannot fail, since Idle accepts every cycle.
  if (!Advance(offset, value)) {
    // A cycle out of order drops the sequence; it may itself begin a new one.
    step = Step::Idle;
    Advance(offset, value);
  }
}

bool SimulatedFlash::Advance(std::uint32_t offset, std::uint8_t value) {
  const bool atFirst = offset == kUnlockAddress1;
  const bool atSecond = offset == kUnlockAddress2;
  switch (step) {
    case Step::Idle:
      // Outside a sequence only the start of one and a reset mean anything;
      // plain writes do not program the array.
      if (atFirst && value == kUnlockByte1) {
        step = Step::Unlock1;
      } else if (value == kReset) {
        identificationMode = false;
      }
      return true;
    case Step::Unlock1:
      return Expect(atSecond && value == kUnlockByte2, Step::Unlocked);
    case Step::Unlocked:
      if (atFirst && value == kEnterIdentification) {
        identificationMode = true;
        return Expect(true, Step::Idle);
      }
      if (atFirst && value == kReset) {
        identificationMode = false;
        return Expect(true, Step::Idle);
      }
      return Expect(atFirst && value == kSetup, Step::Setup);
    case Step::Setup:
      return Expect(atFirst && value == kUnlockByte1, Step::SetupUnlock1);
    case Step::SetupUnlock1:
      return Expect(atSecond && value == kUnlockByte2, Step::SetupUnlocked);
    case Step::SetupUnlocked:
      if (atFirst && value == kLockTopBlock) {
        // Reached by 0xAA, 0x55, 0x80, 0xAA, 0x55, 0x40 at 0x5555, 0x2AAA, 0x5555, 0x5555, 0x2AAA,
        // 0x5555. Nothing here clears the lock, not even a reset.
        locked[kBlockCount - 1] = true;
        return Expect(true, Step::Idle);
      }
      return false;
  }
  return false;
}

// A mismatch leaves step as it was; Write does the return to Idle.
bool SimulatedFlash::Expect(bool matches, Step next) {
  if (matches) {
    step = next;
  }
  return matches;
}

}  // namespace sim
