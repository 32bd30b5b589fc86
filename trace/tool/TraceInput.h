#pragma once

#include <string>

#include "trace/TraceReader.h"

/// Reads the trace at `path`; on a fault says so on standard error, as
/// "quorvin-trace: PATH: line N: ...", and returns false.
bool ReadTraceOrSay(const std::string& path, trace::TraceReading& reading);
