// SPDX-License-Identifier: MIT

#pragma once

// A complete run made in-process: the real main routine, driver and probes
// on the simulated programmer, over the fake counter, its port traffic
// recorded as its trace would show it.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "trace/PortAccess.h"

namespace testing_support {

/// What the run wrote on its console, each text with the number of port
/// accesses made before it.
using ConsoleWrites = std::vector<std::pair<std::string, std::size_t>>;

/// Every port access of one complete run, as its trace shows it: at the fake
/// counter's reading, one line each; what it wrote on the console in
/// `writes`, where that is given.
std::vector<trace::PortAccess> CompleteRunTraffic(ConsoleWrites* writes = nullptr);

}  // namespace testing_support
