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
/// indented by layer.
void WriteDecoded(const std::vector<PortAccess>& accesses, DecodeOptions options,
                  std::ostream& out);

}  // namespace trace
