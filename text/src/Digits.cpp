// SPDX-License-Identifier: MIT

#include "text/Digits.h"

#include <charconv>
#include <system_error>

namespace text {

// Parses the digits at the front of a text and reports where they stop; the whole-text reader
// builds on that count to refuse leftovers.
LeadingNumber ReadLeadingNumber(std::string_view text, int base, std::uint64_t largest) {
  LeadingNumber number;
  const std::from_chars_result result =
      std::from_chars(text.data(), text.data() + text.size(), number.value, base);
  // Past the last digit even when the number does not fit.
  number.digits = static_cast<std::size_t>(result.ptr - text.data());
  // A parsed value can still exceed the caller's limit: "100" in base 16 is 256, over 0xFF.
  number.tooLarge = result.ec == std::errc::result_out_of_range || number.value > largest;
  if (number.tooLarge) {
    number.value = 0;
  }
  return number;
}

std::optional<std::uint64_t> ReadNumber(std::string_view text, int base, std::uint64_t largest) {
  const LeadingNumber number = ReadLeadingNumber(text, base, largest);
  // Empty text has 0 digits and size 0, so the length comparison alone would accept it.
  if (number.digits == 0 || number.digits != text.size() || number.tooLarge) {
    return std::nullopt;
  }
  return number.value;
}

}  // namespace text
