// SPDX-License-Identifier: MIT

#include "trace/Commands.h"

#include <cstdio>

namespace trace {

namespace {

// Groups bus cycles into flash commands and finds the long gaps between port accesses.
// DecodeCommands tries its patterns at one position, longer ones before the shorter ones they
// contain, then continues behind the match; a cycle that fits none stands alone. The matchers
// check bounds themselves, so a sequence cut off by the end of the trace falls through to a
// shorter pattern. IsWrite takes a negative value to mean any byte.
bool IsWrite(const std::vector<BusCycle>& cycles, std::size_t i, std::uint32_t address,
             int value = -1) {
  return i < cycles.size() && cycles[i].kind == CycleKind::Write && cycles[i].address == address &&
         (value < 0 || cycles[i].value == value);
}

bool IsUnlock(const std::vector<BusCycle>& cycles, std::size_t i) {
  return IsWrite(cycles, i, kUnlockAddress1, kUnlockByte1) &&
         IsWrite(cycles, i + 1, kUnlockAddress2, kUnlockByte2);
}

/// Unlock followed by a byte to the first unlock address.
bool IsCommand(const std::vector<BusCycle>& cycles, std::size_t i) {
  // A true result also proves that cycle i + 2 exists, so callers may then read its value.
  return IsUnlock(cycles, i) && IsWrite(cycles, i + 2, kUnlockAddress1);
}

// Compares only the beginning, so "status read" matches whatever byte was read.
bool IsOther(const std::vector<BusCycle>& cycles, std::size_t i, const char* text) {
  return i < cycles.size() && cycles[i].kind == CycleKind::Other &&
         cycles[i].other.rfind(text, 0) == 0;
}

/// The bring-up: chip access on, a status read, one address clock, a status
/// read, chip access off.
bool IsBringUp(const std::vector<BusCycle>& cycles, std::size_t i) {
  return i + 4 < cycles.size() && cycles[i].kind == CycleKind::AccessOn &&
         IsOther(cycles, i + 1, "status read") &&
         IsOther(cycles, i + 2, "shift 0x000000 (1 bit)") &&
         IsOther(cycles, i + 3, "status read") && cycles[i + 4].kind == CycleKind::AccessOff;
}

// `count` must be at least 1, as lastCycle is inclusive: first 10 and count 3 give cycles 10 to
// 12.
Command Span(CommandKind kind, std::size_t first, std::size_t count) {
  Command command;
  command.kind = kind;
  command.firstCycle = first;
  command.lastCycle = first + count - 1;
  return command;
}

}  // namespace

std::string Command::Text(const std::vector<BusCycle>& cycles) const {
  char text[64];
  switch (kind) {
    case CommandKind::BringUp:
      return "bring-up";
    case CommandKind::IdentificationEntry:
      return "identification entry (0x90)";
    case CommandKind::IdentificationExit:
      return "identification exit (0xF0)";
    case CommandKind::SixCycle:
      return "six-cycle command 0x80/0x40";
    case CommandKind::OtherCommand:
      std::snprintf(text, sizeof text, "command 0x%02X", static_cast<unsigned int>(commandByte));
      return text;
    case CommandKind::Unlock:
      return "unlock";
    case CommandKind::Cycle:
      // `cycles` must be the list the command was decoded from, because firstCycle is an index
      // into it.
      return cycles[firstCycle].Text();
  }
  return {};
}

// Each cycle lands in exactly one command, in trace order.
std::vector<Command> DecodeCommands(const std::vector<BusCycle>& cycles) {
  std::vector<Command> commands;
  std::size_t i = 0;
  while (i < cycles.size()) {
    Command command;
    if (IsBringUp(cycles, i)) {
      command = Span(CommandKind::BringUp, i, 5);
    } else if (IsCommand(cycles, i) && cycles[i + 2].value == kSetup && IsCommand(cycles, i + 3) &&
               cycles[i + 5].value == kBlockLock) {
      command = Span(CommandKind::SixCycle, i, 6);
    } else if (IsCommand(cycles, i)) {
      const std::uint8_t byte = cycles[i + 2].value;
      command = Span(byte == kIdentificationEntry  ? CommandKind::IdentificationEntry
                     : byte == kIdentificationExit ? CommandKind::IdentificationExit
                                                   : CommandKind::OtherCommand,
                     i, 3);
      command.commandByte = byte;
    } else if (IsUnlock(cycles, i)) {
      // Reached only when the cycle after the unlock is missing or is not a write to the first
      // unlock address.
      command = Span(CommandKind::Unlock, i, 2);
    } else {
      command = Span(CommandKind::Cycle, i, 1);
    }
    commands.push_back(command);
    i = command.lastCycle + 1;
  }
  return commands;
}

std::vector<Wait> FindWaits(const std::vector<PortAccess>& accesses) {
  std::vector<Wait> waits;
  // Starts at 1 because a gap needs two accesses, so an empty trace has no waits. The access after
  // a wait therefore always exists, which ShowWait depends on.
  for (std::size_t i = 1; i < accesses.size(); ++i) {
    const std::int64_t gap = accesses[i].nanoseconds - accesses[i - 1].nanoseconds;
    if (gap >= kWaitThresholdNanoseconds) {
      waits.push_back({i - 1, gap});
    }
  }
  return waits;
}

}  // namespace trace
