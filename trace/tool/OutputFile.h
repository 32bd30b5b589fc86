// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <ostream>
#include <string>

/// Writes what `write` puts out into the file `path` ("-" is standard
/// output). Returns an empty string, or a message naming the path and the
/// cause when the file cannot be made or written whole.
std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write);

/// Whether writing `outputPath` would write over the trace at `tracePath`
/// ("-": the file standard input reads), under any name or link.
bool OverwritesTrace(const std::string& outputPath, const std::string& tracePath);

/// Whether writing `first` and `second` would write one file: the same name,
/// one file under two names, or a link that leads where the other is made.
bool SameDestination(const std::string& first, const std::string& second);

/// Flushes standard output. Returns true when all of it was written;
/// otherwise says "quorvin-trace: cannot write standard output" on standard
/// error and returns false.
bool StandardOutputWrittenOrSay();
