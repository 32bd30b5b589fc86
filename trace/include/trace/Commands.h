// SPDX-License-Identifier: MIT

#pragma once

// Chip commands, made of bus cycles: the unlock pair (0xAA to 0x5555, 0x55
// to 0x2AAA) and a command byte to 0x5555, the six-cycle 0x80/0x40 command,
// and the programmer's bring-up. A cycle that is part of none stands alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trace/BusCycles.h"

namespace trace {

enum class CommandKind {
  BringUp,              ///< access on, the status read twice, access off
  IdentificationEntry,  ///< unlock, 0x90
  IdentificationExit,   ///< unlock, 0xF0
  SixCycle,             ///< unlock, 0x80, unlock, 0x40
  OtherCommand,         ///< unlock and any other byte
  Unlock,               ///< the unlock pair alone
  Cycle,                ///< one cycle of no command
};

struct Command {
  CommandKind kind = CommandKind::Cycle;
  std::size_t firstCycle = 0;
  std::size_t lastCycle = 0;
  /// OtherCommand: its command byte.
  std::uint8_t commandByte = 0;

  /// `identification entry (0x90)`; a lone cycle is named by its cycle.
  std::string Text(const std::vector<BusCycle>& cycles) const;
};

// The unlock pair: the first byte to the first address, the second to the
// second; a command byte then goes to the first address.
constexpr std::uint32_t kUnlockAddress1 = 0x5555;
constexpr std::uint32_t kUnlockAddress2 = 0x2AAA;
constexpr std::uint8_t kUnlockByte1 = 0xAA;
constexpr std::uint8_t kUnlockByte2 = 0x55;

// The command bytes the tool sends.
constexpr std::uint8_t kIdentificationEntry = 0x90;
constexpr std::uint8_t kIdentificationExit = 0xF0;
/// The first byte of the six-cycle command; 0x40 after the second unlock
/// locks a block.
constexpr std::uint8_t kSetup = 0x80;
constexpr std::uint8_t kBlockLock = 0x40;

std::vector<Command> DecodeCommands(const std::vector<BusCycle>& cycles);

/// A gap between two accesses of at least kWaitThresholdNanoseconds.
struct Wait {
  /// The access before the gap, as an index into the trace.
  std::size_t afterAccess = 0;
  std::int64_t nanoseconds = 0;
};

std::vector<Wait> FindWaits(const std::vector<PortAccess>& accesses);

}  // namespace trace
