// SPDX-License-Identifier: MIT

#pragma once

// The port accesses the tool makes for a run of cycles, one by one, as its
// driver makes them: the port's reset, then each cycle's register writes and
// status reads, from the register levels the cycle before left, with the
// waits between them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "trace/CompleteRun.h"

namespace trace {

/// The wait the tool makes from one access to the next.
enum class WaitKind {
  None,
  AfterCycle,      ///< after the cycle's last access
  BeforeCycleEnd,  ///< between the two accesses that end the cycle
  WriteStrobe,     ///< the write strobe held high
};

/// One access the tool makes, and the cycle it belongs to.
struct ExpectedAccess {
  bool isWrite = true;
  std::uint16_t port = 0;
  /// The byte written; for a status read, nothing: the lines answer.
  std::uint8_t value = 0;
  /// Where its cycle stands: `parts[part].cycles[cycle]`.
  std::size_t part = 0;
  std::size_t cycle = 0;
  /// A data write of an address shift: the address bit it sends; else -1.
  int addressBit = -1;
  /// The data write that puts the chip byte of a write cycle on the lines.
  bool chipByte = false;
  /// From this access to the next, at least this long.
  WaitKind wait = WaitKind::None;
  std::uint32_t waitMicroseconds = 0;
};

/// Every access of `parts`, first to last. The port's reset (data 0x00,
/// status 0x00, control parked twice, the second time with chip access off)
/// belongs to the first cycle; then the bring-up starts from cleared
/// register shadows, as the driver's does.
std::vector<ExpectedAccess> ExpectedAccesses(const std::vector<RunPart>& parts);

}  // namespace trace
