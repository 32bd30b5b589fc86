#pragma once

// The complete run the tool makes: its bring-up and three probes as chip bus
// cycles, with the waits the programmer and the chip need.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trace {

/// One cycle as the tool asks for it (BusCycle::Request), and the waits
/// around it.
struct ExpectedCycle {
  std::string request;
  /// From its last access to the next access.
  std::uint32_t waitAfterMicroseconds = 0;
  /// Between the two accesses that end it (chip access off: the control
  /// lines settle before access drops).
  std::uint32_t waitBeforeEndMicroseconds = 0;
};

struct RunPart {
  std::string name;  ///< "bring-up", "probe 1", ...
  std::vector<ExpectedCycle> cycles;
};

/// The bring-up, then probes 1, 2 and 3.
const std::vector<RunPart>& CompleteRun();

/// Every write cycle holds its strobe this long.
constexpr std::uint32_t kWriteStrobeMicroseconds = 1;

/// The port writes and status reads of a complete run, first to last.
constexpr std::size_t kCompleteRunWrites = 2320;
constexpr std::size_t kCompleteRunReads = 50;
/// The control register's last byte: parked, chip access off.
constexpr std::uint8_t kParkedControl = 0x09;

}  // namespace trace
