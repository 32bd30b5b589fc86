// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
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

/// The most lines a trace may have: those of over 880 complete runs, and few
/// enough that the accesses read stay within 48 MiB whatever the input.
constexpr std::size_t kMostTraceLines = std::size_t{1} << 21;

/// A trace, or why it could not be read.
struct TraceReading {
  std::vector<PortAccess> accesses;
  /// Empty when every line was read; otherwise one line that names the
  /// trace line at fault, as "line 12: ...".
  std::string error;
  std::size_t errorLine = 0;
  /// A last line that ends without its LF, as a run cut short by a full disk
  /// or a size limit leaves it: its number, counting from 1, or 0 for none.
  /// It is the start of a trace line, but not read as an access.
  std::size_t cutLine = 0;

  bool Ok() const { return error.empty(); }
};

/// Reads a port trace: one access per line, as the port libraries write it
/// (text/TraceLine.h), at most kMostTraceLines lines, whose timestamps never
/// go back and lie no more than kLongestSpanNanoseconds after the first. Only
/// the programmer's three registers are accepted. Stops at the first line that breaks any of
/// this, keeping the accesses before it: `in` is read as a stream, a block of
/// 64 KiB at a time, and no further than that line, however long the input.
TraceReading ReadTrace(std::istream& in);

/// ReadTrace on the text of a trace in memory.
TraceReading ParseTrace(std::string_view text);

}  // namespace trace
