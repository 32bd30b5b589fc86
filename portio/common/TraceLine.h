#pragma once

#include <cstddef>

#include "TraceLog.h"

namespace portio {

/// Room for the longest trace line: a 20-character count, " out ", four and
/// two hexadecimal digits, a blank and the line end.
constexpr std::size_t kMaxTraceLine = 40;

/// Formats one access as its trace line, line end included, into `line`;
/// returns its length. Lines read
///   <nanoseconds> out <port> <value>
///   <nanoseconds> in <port> <value>
/// with the port as four and the value as two upper-case hexadecimal digits.
/// Async-signal-safe: no locale, no allocation.
std::size_t FormatTraceLine(const PortAccess& access, char (&line)[kMaxTraceLine]);

}  // namespace portio
