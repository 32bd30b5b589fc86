// SPDX-License-Identifier: MIT

#pragma once

#include <ostream>
#include <vector>

#include "trace/PortAccess.h"

namespace trace {

struct DecodeOptions {
  /// Show each cycle's operations under it.
  bool operations = false;
  /// Show each cycle's operations and port accesses under it.
  bool accesses = false;
};

/// Writes the trace as chip commands, each followed by its bus cycles (a
/// lone cycle stands for itself) and the waits between them: one line each,
///   <microseconds since the first access> <trace line> <what>
/// indented by layer, in the order of the accesses they are shown at. Cycles
/// are numbered from 1 ("cycle 7: write 0x05555 <- 0xAA"); a wait among a
/// cycle's own accesses is a pause shown under it; "=== probe 1, reported
/// as #1 ===" marks where each part of the complete run begins.
void WriteDecoded(const std::vector<PortAccess>& accesses, DecodeOptions options,
                  std::ostream& out);

}  // namespace trace
