#include "TraceInput.h"

#include <iostream>

bool ReadTraceOrSay(const std::string& path, trace::TraceReading& reading) {
  reading = trace::ReadTraceFile(path);
  if (!reading.Ok()) {
    std::cerr << "quorvin-trace: " << (reading.errorLine > 0 ? path + ": " : std::string())
              << reading.error << '\n';
    return false;
  }
  return true;
}
