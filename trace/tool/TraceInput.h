// SPDX-License-Identifier: MIT

#pragma once

#include <string>

#include "trace/TraceReader.h"

/// The trace at `path`, or standard input when `path` is "-"; on a fault
/// says so on standard error, as "quorvin-trace: PATH: line N: ...", and
/// returns false.
bool ReadTraceOrSay(const std::string& path, trace::TraceReading& reading);

/// How messages name the trace at `path`: the path, or "standard input".
std::string TraceName(const std::string& path);
