// SPDX-License-Identifier: MIT

#include "trace/CompleteRun.h"

#include <cstdio>

#include "trace/Commands.h"

namespace trace {

namespace {

/// Lets the programmer's supply and logic settle after bring-up starts.
constexpr std::uint32_t kPowerUp = 15000;
/// Settling after chip access is switched on, and before it is switched off.
constexpr std::uint32_t kAccessSettle = 10;
/// The chip's time to take a command before it answers in its new mode.
constexpr std::uint32_t kCommandSettle = 20000;

// The bytes the probes read: the identification bytes and the protection of
// the lowest and the highest block.
constexpr std::uint32_t kManufacturerByte = 0x00000;
constexpr std::uint32_t kDeviceByte = 0x00001;
constexpr std::uint32_t kLowBlockProtection = 0x00002;
constexpr std::uint32_t kTopBlockProtection = 0x3FFF2;

ExpectedCycle AccessOn(std::uint32_t waitAfter) {
  return {ExpectedKind::AccessOn, 0, 0, 0, waitAfter, 0};
}
ExpectedCycle AccessOff(std::uint32_t waitBeforeEnd) {
  return {ExpectedKind::AccessOff, 0, 0, 0, 0, waitBeforeEnd};
}
ExpectedCycle StatusRead() { return {ExpectedKind::StatusRead, 0, 0, 0, 0, 0}; }
ExpectedCycle Shift(std::uint32_t bits, int bitCount) {
  return {ExpectedKind::Shift, bits, 0, bitCount, 0, 0};
}
ExpectedCycle Write(std::uint32_t address, std::uint8_t value, std::uint32_t waitAfter = 0) {
  return {ExpectedKind::Write, address, value, 0, waitAfter, 0};
}
ExpectedCycle Read(std::uint32_t address) { return {ExpectedKind::Read, address, 0, 0, 0, 0}; }

}  // namespace

std::string ExpectedCycle::Text() const {
  char text[48];
  switch (kind) {
    case ExpectedKind::AccessOn:
      return "chip access on";
    case ExpectedKind::AccessOff:
      return "chip access off";
    case ExpectedKind::StatusRead:
      return "status read";
    case ExpectedKind::Shift:
      std::snprintf(text, sizeof text, "shift 0x%06X (%d bit%s)",
                    static_cast<unsigned int>(address), bitCount, bitCount == 1 ? "" : "s");
      return text;
    case ExpectedKind::Write:
      std::snprintf(text, sizeof text, "write 0x%05X <- 0x%02X", static_cast<unsigned int>(address),
                    static_cast<unsigned int>(value));
      return text;
    case ExpectedKind::Read:
      std::snprintf(text, sizeof text, "read 0x%05X", static_cast<unsigned int>(address));
      return text;
  }
  return {};
}

const std::vector<RunPart>& CompleteRun() {
  static const std::vector<RunPart> run = {
      {"bring-up", 0, {AccessOn(kPowerUp), StatusRead(), Shift(0, 1), StatusRead(), AccessOff(0)}},
      {"probe 1",
       1,
       {AccessOn(kAccessSettle),
        // Leave identification mode, then enter it and read the two id bytes.
        Write(kUnlockAddress1, kUnlockByte1), Write(kUnlockAddress2, kUnlockByte2),
        Write(kUnlockAddress1, kIdentificationExit, kCommandSettle),
        Write(kUnlockAddress1, kUnlockByte1), Write(kUnlockAddress2, kUnlockByte2),
        Write(kUnlockAddress1, kIdentificationEntry, kCommandSettle), Read(kManufacturerByte),
        Read(kDeviceByte)}},
      {"probe 2",
       2,
       {// The blocks' protection, then the six-cycle command and one more
        // cycle, then leave identification mode.
        Read(kLowBlockProtection), Read(kTopBlockProtection), Write(kUnlockAddress1, kUnlockByte1),
        Write(kUnlockAddress2, kUnlockByte2), Write(kUnlockAddress1, kSetup),
        Write(kUnlockAddress1, kUnlockByte1), Write(kUnlockAddress2, kUnlockByte2),
        Write(kUnlockAddress1, kBlockLock), Write(kUnlockAddress2, kUnlockByte1, kCommandSettle),
        Write(kUnlockAddress1, kUnlockByte1), Write(kUnlockAddress2, kUnlockByte2),
        Write(kUnlockAddress1, kIdentificationExit, kCommandSettle)}},
      {"probe 3",
       3,
       {// Identification mode again, the blocks' protection, leave it.
        Write(kUnlockAddress1, kUnlockByte1), Write(kUnlockAddress2, kUnlockByte2),
        Write(kUnlockAddress1, kIdentificationEntry, kCommandSettle), Read(kLowBlockProtection),
        Read(kTopBlockProtection), Write(kUnlockAddress1, kUnlockByte1),
        Write(kUnlockAddress2, kUnlockByte2),
        Write(kUnlockAddress1, kIdentificationExit, kCommandSettle), AccessOff(kAccessSettle)}},
  };
  return run;
}

}  // namespace trace
