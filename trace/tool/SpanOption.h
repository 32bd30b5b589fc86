// SPDX-License-Identifier: MIT

#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

/// Both ends of a run of trace lines or bus cycles, counting from 1.
struct Span {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

/// Adds the option `name` to `command`, its value "A-B" or "A" (for A-A) into
/// `span`: each end a decimal count from 1 to `highest`, as ReadDecimal
/// reads it, and A <= B. `kind` names the value in the help.
CLI::Option* AddSpanOption(CLI::App& command, const std::string& name, Span& span,
                           std::int64_t highest, const std::string& kind,
                           const std::string& description);
