// SPDX-License-Identifier: MIT

#include "portio/common/TraceLine.h"

#include <cinttypes>
#include <cstdio>

namespace portio {

// Turns one access into text in the caller's buffer: a read of 0xFF from port 0x379 at 1200 ns
// gives 1200 in 0379 FF, length 16 with the line end.
std::size_t FormatTraceLine(const PortAccess& access, char (&line)[kMaxTraceLine]) {
  const int length =
      std::snprintf(line, sizeof line, "%" PRId64 " %s %04X %02X\n", access.nanoseconds,
                    access.isWrite ? "out" : "in", static_cast<unsigned int>(access.port),
                    static_cast<unsigned int>(access.value));
  return static_cast<std::size_t>(length);
}

}  // namespace portio
