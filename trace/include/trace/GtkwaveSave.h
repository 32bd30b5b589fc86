// SPDX-License-Identifier: MIT

#pragma once

// Writes a GTKWave save file for the VCD the VCD writer makes of a trace:
// GTKWave opens it with the dump, every signal shown in wiring order and
// grouped by what it carries (address, data, control, status), the view on
// the first write cycle and the marker where its strobe writes the byte.
//
//   gtkwave run.vcd run.gtkw
//
// The save file names the VCD and itself by their absolute paths: GTKWave,
// given the save file alone, opens the VCD at the path from the save file's
// folder to it, so that a pair moved together still opens, else the VCD's
// own path, from wherever it is started.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "trace/PortAccess.h"
#include "trace/PortLevels.h"

namespace trace {

/// The time span a viewer opens on, in the VCD's nanoseconds.
struct ViewSpan {
  std::int64_t from = 0;
  std::int64_t to = 0;
  /// Where the strobe falls (-1: no write cycle in the trace).
  std::int64_t marker = -1;
};

/// The first write cycle with a little of the bus on either side; the whole
/// trace when it has no write cycle.
ViewSpan FirstWriteView(const std::vector<PortAccess>& accesses);

/// The save file `savePath` for `vcdPath`, the VCD of `accesses` in `view`;
/// both paths absolute.
void WriteGtkwaveSave(const std::vector<PortAccess>& accesses, SignalView view,
                      const std::string& vcdPath, const std::string& savePath,
                      std::ostream& out);

/// The name GTKWave gives signal `signal` of the VCD: "quorvin.data[7:0]".
std::string GtkwaveName(const Signal& signal);

}  // namespace trace
