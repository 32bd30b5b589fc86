// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

namespace trace {

/// `15000.374 us`: nanoseconds as microseconds with three decimals.
inline std::string Microseconds(std::int64_t nanoseconds) {
  const std::uint64_t magnitude = nanoseconds < 0 ? ~static_cast<std::uint64_t>(nanoseconds) + 1
                                                  : static_cast<std::uint64_t>(nanoseconds);
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return (nanoseconds < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction + " us";
}

/// Right-aligns `text` in `width` columns.
inline std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace trace
