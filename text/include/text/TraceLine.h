// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// The port trace's line, in one place for the port libraries that write it and
// the trace library that reads it back. A line, ended by LF alone, reads
//   <nanoseconds> out <port> <value>
//   <nanoseconds> in <port> <value>
// with decimal nanoseconds from 0, the port as four and the value as two
// hexadecimal digits (written in upper case, read in either).

namespace text {

/// One port access as its trace line records it.
struct TraceRecord {
  std::int64_t nanoseconds = 0;  ///< monotonic clock just after the access
  bool isWrite = false;
  std::uint16_t port = 0;
  std::uint8_t value = 0;
};

/// How a reader names the format in its messages.
constexpr const char* kTraceLineShape = "\"<nanoseconds> out|in <port> <value>\"";

/// The longest trace line, without its LF: a timestamp of 19 digits (the
/// largest 64-bit count), "out", the port and the value, with their blanks.
constexpr std::size_t kLongestTraceLine =
    std::numeric_limits<std::int64_t>::digits10 + 1 + sizeof(" out 0378 00") - 1;

/// Room for a line as the writer makes it: the longest, a sign for a count
/// below 0 (which no reader takes, and no monotonic clock gives), the LF and
/// the terminating null.
constexpr std::size_t kTraceLineRoom = kLongestTraceLine + 3;

/// Formats one access as its trace line, line end included, into `line`;
/// returns its length.
std::size_t FormatTraceLine(const TraceRecord& access, char (&line)[kTraceLineRoom]);

/// What a reader says of a port it does not take; empty for one it takes.
using PortFault = std::string (*)(std::uint16_t port);

/// Reads one trace line, without its LF, into `access`. Returns an empty
/// string, or what is wrong with the line. With `cut`, the line is the start
/// of one whose end is missing: it is right when some trace line starts so.
/// `portFault`, where given, is asked of the port as soon as it is read.
std::string ParseTraceLine(std::string_view line, bool cut, TraceRecord& access,
                           PortFault portFault = nullptr);

}  // namespace text
