// SPDX-License-Identifier: MIT

#pragma once

// Writes a time window of a port trace as WaveDrom WaveJSON, the register
// view (the signals of the VCD writer's register view), for a timing diagram.
// The diagram has one step for the levels at the window's start and then one
// step per port access in the window: the spacing shows the order of the
// edges, not their time, which is given in the diagram's foot.

#include <cstdint>
#include <ostream>
#include <vector>

#include "trace/PortAccess.h"

namespace trace {

/// The window, in nanoseconds since the first access, both ends included.
struct TimeWindow {
  std::int64_t from = 0;
  std::int64_t to = 0;
};

/// Writes the window; returns the number of accesses in it.
std::size_t WriteWaveJson(const std::vector<PortAccess>& accesses, TimeWindow window,
                          std::ostream& out);

}  // namespace trace
