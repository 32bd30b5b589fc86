// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Digits read as a number, one way for every number the tree reads from text:
// the settings, the port base, a trace line's fields. No sign, blank or
// prefix is taken: what the caller allows before the digits, it takes off
// itself.

namespace text {

/// The digits at the start of a text and the number they write.
struct LeadingNumber {
  std::uint64_t value = 0;  ///< 0 when there are no digits or they are too large
  std::size_t digits = 0;   ///< how many characters the digits take
  bool tooLarge = false;    ///< they write a number above the largest asked for
};

/// Reads the digits of `base` (2 to 36, the letters in either case) at the
/// start of `text`, all of them however many, against `largest`.
LeadingNumber ReadLeadingNumber(std::string_view text, int base, std::uint64_t largest);

/// The number `text` writes in `base`: digits and nothing else, at least one,
/// at most `largest`. Nothing for any other text.
std::optional<std::uint64_t> ReadNumber(std::string_view text, int base, std::uint64_t largest);

}  // namespace text
