// SPDX-License-Identifier: MIT

#pragma once

// Chip bus cycles, made of the programmer's operations: a 24-bit address
// shift followed by a parallel write or a read-back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trace/Operations.h"

namespace trace {

enum class CycleKind {
  Write,      ///< `write 0x05555 <- 0xAA`
  Read,       ///< `read 0x00000 -> 0xDA`
  AccessOn,   ///< `chip access on`
  AccessOff,  ///< `chip access off`
  /// Anything else: a status read, a shift of another length, a byte never
  /// strobed, a read-back without its address.
  Other,
};

struct BusCycle {
  CycleKind kind = CycleKind::Other;
  std::uint32_t address = 0;
  std::uint8_t value = 0;
  /// Index of its first and last operation.
  std::size_t firstOperation = 0;
  std::size_t lastOperation = 0;
  /// Its accesses, as indexes into the trace.
  std::size_t firstAccess = 0;
  std::size_t lastAccess = 0;
  /// Write: how long the strobe was high.
  std::int64_t strobeNanoseconds = 0;
  /// Other: what it is, as text.
  std::string other;

  /// The cycle as it is named: `write 0x05555 <- 0xAA`, `read 0x00000 ->
  /// 0xDA`, `chip access on`, `status read 0x87`, `shift 0x000000 (1 bit)`.
  std::string Text() const;
  /// The same without what the chip or the status lines answered
  /// (`read 0x00000`, `status read`): what the tool decides alone.
  std::string Request() const;
};

/// The address shift of a chip cycle.
constexpr int kAddressBits = 24;

std::vector<BusCycle> DecodeCycles(const std::vector<Operation>& operations);

/// A trace decoded into operations and cycles.
struct DecodedTrace {
  std::vector<Operation> operations;
  std::vector<BusCycle> cycles;
};
DecodedTrace Decode(const std::vector<PortAccess>& accesses);

/// Text of one operation, for showing it under its cycle: `shift 0x05555
/// (24 bits)`, `read-back 0xDA, samples 87 C7 ...`, `parallel byte 0xAA,
/// strobe 1.052 us`.
std::string OperationText(const Operation& operation);

}  // namespace trace
