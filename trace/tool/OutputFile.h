// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

/// Writes what `write` puts out into the file `path` ("-" is standard
/// output). Returns an empty string, or a message naming the path and the
/// cause when the file cannot be made or written whole.
std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write);

/// Makes the file `path` empty where nothing is there yet, as writing it
/// would (through a link too), and notes it in `made`; a file that is there
/// is left as it is. The file system can then say which file an output is
/// before anything is written. "-" (standard output) makes nothing. Returns
/// an empty string, or a message naming the path and the cause.
std::string MakeOutput(const std::string& path, std::vector<std::filesystem::path>& made);

/// Removes the files MakeOutput made, for outputs refused.
void RemoveMade(const std::vector<std::filesystem::path>& made);

/// Whether writing the output at `outputPath` would write over the trace at
/// `tracePath` ("-": the file standard input reads), under any name or link.
bool OverwritesTrace(const std::string& outputPath, const std::string& tracePath);

/// Flushes standard output. Returns true when all of it was written;
/// otherwise says "quorvin-trace: cannot write standard output" on standard
/// error and returns false.
bool StandardOutputWrittenOrSay();
