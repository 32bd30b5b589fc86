#pragma once

#include <cstdint>
#include <string>

#include "trace/PortLevels.h"

/// `vcd TRACE -o OUT.vcd [--pins]`; returns the exit code.
int RunVcd(const std::string& tracePath, const std::string& outputPath, trace::SignalView view);

/// `wavejson TRACE --from NS --to NS -o OUT.json`; returns the exit code.
int RunWaveJson(const std::string& tracePath, std::int64_t from, std::int64_t to,
                const std::string& outputPath);
