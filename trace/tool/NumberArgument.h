// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

/// Reads `text` as a whole number from `lowest` to `highest` (decimal digits
/// only, no sign, no blanks). Returns false for anything else, including a
/// number too large for 64 bits.
bool ParseWholeNumber(const std::string& text, std::int64_t lowest, std::int64_t highest,
                      std::int64_t& value);

/// Reads `text` as "A-B", two whole numbers from `lowest` to `highest` with
/// A <= B; a single number "A" stands for "A-A".
bool ParseRange(const std::string& text, std::int64_t lowest, std::int64_t highest,
                std::int64_t& first, std::int64_t& last);
