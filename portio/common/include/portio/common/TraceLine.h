// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

namespace portio {

/// One port access as the library saw it.
struct PortAccess {
  std::int64_t nanoseconds;  ///< monotonic clock just after the access
  bool isWrite;
  std::uint16_t port;
  std::uint8_t value;
};

/// Room for the longest trace line: a 20-character count, " out ", four and
/// two hexadecimal digits, a blank, the line end and the terminating null.
constexpr std::size_t kMaxTraceLine = 40;

/// Formats one access as its trace line, line end included, into `line`;
/// returns its length. Lines read
///   <nanoseconds> out <port> <value>
///   <nanoseconds> in <port> <value>
/// with the port as four and the value as two upper-case hexadecimal digits.
std::size_t FormatTraceLine(const PortAccess& access, char (&line)[kMaxTraceLine]);

}  // namespace portio
