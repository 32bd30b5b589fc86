// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trace/PortAccess.h"

namespace trace {

/// Everything that reads a trace counts in nanoseconds since its first
/// access, and adds to such counts (a VCD spreads equal times 1 ns apart):
/// no timestamp lies further than this after the first, so that they never
/// overflow.
constexpr std::int64_t kLongestSpanNanoseconds = std::int64_t{1} << 62;

/// A trace, or why it could not be read.
struct TraceReading {
  std::vector<PortAccess> accesses;
  /// Empty when every line was read; otherwise one line that names the
  /// trace line at fault, as "line 12: ...".
  std::string error;
  std::size_t errorLine = 0;

  bool Ok() const { return error.empty(); }
};

/// Reads the text of a port trace: one access per line,
///   <nanoseconds> out|in <port> <value>
/// decimal nanoseconds that never go back, the port as four and the value as
/// two hexadecimal digits, each line ended by LF alone. No timestamp lies
/// more than 2^62 ns after the first, so that times since the first access
/// never overflow. Only the programmer's
/// three registers are accepted. Stops at the first line that breaks any of
/// this, keeping the accesses before it.
TraceReading ParseTrace(std::string_view text);

/// Reads the trace file at `path`; a file that cannot be opened is an error
/// on line 0.
TraceReading ReadTraceFile(const std::string& path);

}  // namespace trace
