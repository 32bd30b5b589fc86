#include "TextCommands.h"

#include <iostream>

#include "ExitCodes.h"
#include "TraceInput.h"
#include "trace/RunCheck.h"

int RunDecode(const std::string& tracePath, trace::DecodeOptions options) {
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  trace::WriteDecoded(reading.accesses, options, std::cout);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "quorvin-trace: cannot write standard output\n";
    return kExitBadInput;
  }
  return kExitOk;
}

int RunCheck(const std::string& tracePath, std::int64_t allowanceNanoseconds) {
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  const trace::CheckResult result = trace::CheckCompleteRun(reading.accesses, allowanceNanoseconds);
  if (!result.matches) {
    std::cout << tracePath << ": " << result.message << '\n';
    return kExitMismatch;
  }
  std::cout << tracePath << ": the complete run: " << trace::kCompleteRunWrites << " writes, "
            << trace::kCompleteRunReads << " reads, every cycle and wait as expected\n";
  return kExitOk;
}
