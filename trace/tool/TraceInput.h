// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "trace/TraceReader.h"

/// The trace at `path`, or standard input when `path` is "-". On a fault
/// says so on standard error, as "quorvin-trace: PATH: line N: ...", and
/// returns false; a last line cut short is said there too, but the lines
/// before it are the trace.
bool ReadTraceOrSay(const std::string& path, trace::TraceReading& reading);

/// How messages name the trace at `path`: the path as the port libraries
/// show one, or "standard input".
std::string TraceName(const std::string& path);
