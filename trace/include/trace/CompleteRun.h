// SPDX-License-Identifier: MIT

#pragma once

// The complete run the tool makes: its bring-up and three probes as chip bus
// cycles, with the waits the programmer and the chip need.

#include <cstdint>
#include <string>
#include <vector>

namespace trace {

/// What the tool decides alone in one cycle; not what the chip or the status
/// lines answer.
enum class ExpectedKind {
  AccessOn,    ///< control bit 2 rises
  AccessOff,   ///< control bit 2 falls
  StatusRead,  ///< the status register read on its own, whatever it holds
  /// The address clock pulsed `bitCount` times outside a cycle, shifting in
  /// `address`: the bring-up's one pulse.
  Shift,
  Write,  ///< `value` to `address`
  Read,   ///< `address` read, whatever the chip answers
};

/// One cycle as the tool asks for it, and the waits around it.
struct ExpectedCycle {
  ExpectedKind kind = ExpectedKind::StatusRead;
  std::uint32_t address = 0;
  /// Write: the byte written.
  std::uint8_t value = 0;
  /// Shift: how many address bits.
  int bitCount = 0;
  /// From its last access to the next access.
  std::uint32_t waitAfterMicroseconds = 0;
  /// Between the two accesses that end it (chip access off: the control
  /// lines settle before access drops).
  std::uint32_t waitBeforeEndMicroseconds = 0;

  /// As a decoded cycle names the same request (BusCycle::Request): `write
  /// 0x05555 <- 0xAA`, `read 0x00000`, `status read`, `shift 0x000000 (1 bit)`.
  std::string Text() const;
};

struct RunPart {
  std::string name;  ///< "bring-up", "probe 1", ...
  /// The number of the probe's report line ("#1:"); 0 for what the report
  /// gives no line, the bring-up.
  int reportNumber = 0;
  std::vector<ExpectedCycle> cycles;
};

/// The bring-up, then probes 1, 2 and 3.
const std::vector<RunPart>& CompleteRun();

/// Every write cycle holds its strobe this long.
constexpr std::uint32_t kWriteStrobeMicroseconds = 1;

}  // namespace trace
