// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <ostream>
#include <string>

/// Writes what `write` puts out into the file `path` ("-" is standard
/// output). Returns an empty string, or a message naming the path and the
/// cause when the file cannot be made or written whole.
std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write);

/// Makes the outputs ("" for none, "-" for standard output) before anything
/// is written, where nothing is there yet (through a link too), so that the
/// file system says which file each is. One that would write over the trace
/// it is made from (by any name or link, or as the file standard input
/// reads), or a save file over the VCD it opens, is refused, and what was
/// made removed again. Returns why they are refused, or an empty string.
std::string MakeOutputs(const std::string& tracePath, const std::string& outputPath,
                        const std::string& savePath);

/// Flushes standard output. Returns true when all of it was written;
/// otherwise says "quorvin-trace: cannot write standard output" on standard
/// error and returns false.
bool StandardOutputWrittenOrSay();
