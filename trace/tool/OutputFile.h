// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <ostream>
#include <string>

/// Writes what `write` puts out into the file `path` ("-" is standard
/// output). Returns an empty string, or a message naming the path and the
/// cause when the file cannot be made or written whole.
std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write);

/// Flushes standard output. Returns true when all of it was written;
/// otherwise says "quorvin-trace: cannot write standard output" on standard
/// error and returns false.
bool StandardOutputWrittenOrSay();
