// SPDX-License-Identifier: MIT

#pragma once

// The trace tool as the tests run it: built in this tree, at
// QUORVIN_TRACE_TOOL, loading no port library.

#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace testing_support {

/// A run of the trace tool with `arguments`, for a test to give its input,
/// folder or output before it runs it.
inline ProgramRun TraceToolRun(const std::vector<std::string>& arguments) {
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {QUORVIN_TRACE_TOOL};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  return run;
}

/// Runs the trace tool with `arguments` to its end.
inline ProgramResult RunTraceTool(const std::vector<std::string>& arguments) {
  return RunProgram(TraceToolRun(arguments));
}

}  // namespace testing_support
