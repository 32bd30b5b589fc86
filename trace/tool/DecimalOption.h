// SPDX-License-Identifier: MIT

#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

/// Reads `text` into `value` as a count in decimal digits alone, from
/// `lowest` to `highest`: a leading 0 changes nothing ("010" is ten, as in
/// the port libraries' settings), and a sign, "0x" or a blank is no number.
/// Returns an empty string, or what is wrong, in CLI11's words.
std::string ReadDecimal(const std::string& text, std::int64_t lowest, std::int64_t highest,
                        std::int64_t& value);

/// Adds the option `name` to `command`, its value read by ReadDecimal into
/// `value`, which it leaves as it is (and the help shows) when not given.
/// `kind` names the value in the help.
CLI::Option* AddDecimalOption(CLI::App& command, const std::string& name, std::int64_t& value,
                              std::int64_t lowest, std::int64_t highest, const std::string& kind,
                              const std::string& description);
