// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "trace/PortLevels.h"

/// `vcd TRACE [-o OUT.vcd] [--pins] [--gtkw OUT.gtkw]`: with a save file
/// path, also GTKWave's save file for the VCD. Returns the exit code.
int RunVcd(const std::string& tracePath, const std::string& outputPath, trace::SignalView view,
           const std::string& savePath);

/// The part of a trace a timing diagram shows, both ends included.
struct WindowRequest {
  enum class By {
    Time,    ///< nanoseconds after the first access
    Lines,   ///< trace lines, counting from 1
    Cycles,  ///< bus cycles as `decode` numbers them, from 1
  };
  By by = By::Time;
  std::int64_t first = 0;
  std::int64_t last = 0;
};

/// `wavejson [TRACE] (--from NS --to NS | --lines A-B | --cycle N[-M]) [-o
/// OUT.json]`; a window without a port access in it is an error. Returns the
/// exit code.
int RunWaveJson(const std::string& tracePath, WindowRequest window, const std::string& outputPath);
