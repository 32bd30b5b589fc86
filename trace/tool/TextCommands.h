// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "trace/DecodedText.h"

/// `decode TRACE [--operations] [--accesses]`; returns the exit code.
int RunDecode(const std::string& tracePath, trace::DecodeOptions options);

/// `check TRACE [--allowance NS]`: 0 when the trace is the complete run, 1
/// with the first difference on standard output when not, 2 when it cannot
/// be read.
int RunCheck(const std::string& tracePath, std::int64_t allowanceNanoseconds);
