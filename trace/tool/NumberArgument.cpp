// SPDX-License-Identifier: MIT

#include "NumberArgument.h"

#include <charconv>

// Parses bounded whole numbers, and ranges by splitting them at the first dash and parsing each
// end as such a number.
bool ParseWholeNumber(const std::string& text, std::int64_t lowest, std::int64_t highest,
                      std::int64_t& value) {
  // from_chars accepts a leading minus, so the first character must be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return false;
  }
  std::int64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, parsed);
  // Text left over is refused too: "12x" stops at the 'x', short of end.
  if (fault != std::errc() || stop != end || parsed < lowest || parsed > highest) {
    return false;
  }
  value = parsed;
  return true;
}

bool ParseRange(const std::string& text, std::int64_t lowest, std::int64_t highest,
                std::int64_t& first, std::int64_t& last) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    return ParseWholeNumber(text, lowest, highest, first) &&
           ParseWholeNumber(text, lowest, highest, last);
  }
  // "1-2-3" fails because "2-3" is left as the upper end. On failure, first may already have been
  // assigned.
  return ParseWholeNumber(text.substr(0, dash), lowest, highest, first) &&
         ParseWholeNumber(text.substr(dash + 1), lowest, highest, last) && first <= last;
}
