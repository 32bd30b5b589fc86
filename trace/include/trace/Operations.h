// SPDX-License-Identifier: MIT

#pragma once

// The programmer's operations, read from the port accesses the way its lines
// are wired (trace/Wiring.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "trace/PortAccess.h"

namespace trace {

enum class OperationKind {
  /// Control bit 2 rises: chip access (or bring-up) begins.
  AccessOn,
  /// Control bit 2 falls.
  AccessOff,
  /// Rising edges of the address clock with parallel mode off, each taking
  /// the address data bit into the address register, up to the clock's fall
  /// after the last one.
  AddressShift,
  /// A read clock pulse with the address data bit high loads the read-back
  /// register; then eight status samples, each followed by a shift pulse,
  /// up to the fall of the last pulse.
  ReadBack,
  /// Parallel mode on, a byte on the data lines, the write strobe falling,
  /// parallel mode off.
  ParallelWrite,
  /// A status read outside a read-back.
  StatusRead,
};

struct Operation {
  OperationKind kind = OperationKind::StatusRead;
  /// The accesses that belong to it, as indexes into the trace: from the
  /// first one after the operation before to the one that completes it.
  std::size_t firstAccess = 0;
  std::size_t lastAccess = 0;

  /// AddressShift: the bits shifted in, first one highest, and their count.
  std::uint32_t address = 0;
  int bitCount = 0;
  /// AddressShift: the access of each clock edge, first bit first.
  std::vector<std::size_t> clockAccesses;
  /// ReadBack: the byte read (status bit 6 inverted, first sample highest);
  /// ParallelWrite: the byte on the data lines when the strobe fell;
  /// StatusRead: the status byte.
  std::uint8_t value = 0;
  /// ReadBack: how many samples it took (8 when complete) and the status
  /// bytes read.
  int sampleCount = 0;
  std::array<std::uint8_t, 8> samples{};
  /// ParallelWrite: whether the strobe fell in parallel mode, and how long it
  /// was high before, from the last control write that held it high.
  bool strobed = false;
  std::int64_t strobeNanoseconds = 0;
  /// ParallelWrite: the data write that put the byte on the lines, and the
  /// accesses where the strobe was last held high and where it fell.
  std::size_t byteAccess = 0;
  std::size_t strobeHighAccess = 0;
  std::size_t strobeFallAccess = 0;
};

/// Decodes the accesses into operations, in order. Each ends where the
/// driver ends it: a shift with the fall of its clock after the last bit, a
/// read-back with the fall of the read clock after its eighth sample, a
/// parallel write with parallel mode cleared. Accesses that complete nothing
/// (a write that changes no line, the fall of the clock between two bits)
/// belong to the operation after them. Which accesses an operation has does not
/// depend on time: a wait anywhere among them, the scheduler's or the
/// protocol's, moves none of them. Accesses after the last operation belong
/// to none.
std::vector<Operation> DecodeOperations(const std::vector<PortAccess>& accesses);

/// Gaps between accesses from this length on are waits, shown on their own.
constexpr std::int64_t kWaitThresholdNanoseconds = 5000;

}  // namespace trace
