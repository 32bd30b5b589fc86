// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>

namespace trace {

/// One line of a port trace: when, which way, which port, which byte.
struct PortAccess {
  std::int64_t nanoseconds = 0;
  bool isWrite = false;
  std::uint16_t port = 0;
  std::uint8_t value = 0;
  /// Where the access stands in its file, counting from 1.
  std::size_t line = 0;
};

}  // namespace trace
