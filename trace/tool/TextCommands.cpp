// SPDX-License-Identifier: MIT

#include "TextCommands.h"

#include <iostream>

#include "ExitCodes.h"
#include "OutputFile.h"
#include "TraceInput.h"
#include "trace/RunCheck.h"

int RunDecode(const std::string& tracePath, trace::DecodeOptions options) {
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  trace::WriteDecoded(reading.accesses, options, std::cout);
  return StandardOutputWrittenOrSay() ? kExitOk : kExitBadInput;
}

int RunCheck(const std::string& tracePath, std::int64_t allowanceNanoseconds) {
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  trace::CheckResult result = trace::CheckCompleteRun(reading.accesses, allowanceNanoseconds);
  // The lines before a cut may be the whole run: the cut line is then more.
  if (result.matches && reading.cutLine > 0) {
    result.matches = false;
    result.line = reading.cutLine;
    result.message = "line " + std::to_string(reading.cutLine) +
                     ": expected the end of the run, found a cut line";
  }
  std::cout << TraceName(tracePath) << ": " << result.message << '\n';
  // A verdict nobody can read is no verdict: a script would take the exit
  // code alone for an answer.
  if (!StandardOutputWrittenOrSay()) {
    return kExitBadInput;
  }
  return result.matches ? kExitOk : kExitMismatch;
}
