#include "WaveformCommands.h"

#include <iostream>

#include "ExitCodes.h"
#include "OutputFile.h"
#include "TraceInput.h"
#include "trace/VcdWriter.h"
#include "trace/WaveJson.h"

namespace {

int Finish(const std::string& failure) {
  if (!failure.empty()) {
    std::cerr << "quorvin-trace: " << failure << '\n';
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace

int RunVcd(const std::string& tracePath, const std::string& outputPath, trace::SignalView view) {
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  return Finish(WriteOutput(outputPath, [&reading, view](std::ostream& out) {
    trace::WriteVcd(reading.accesses, view, out);
  }));
}

int RunWaveJson(const std::string& tracePath, std::int64_t from, std::int64_t to,
                const std::string& outputPath) {
  if (to < from) {
    std::cerr << "quorvin-trace: the window ends (--to " << to << ") before it starts (--from "
              << from << ")\n";
    return kExitBadInput;
  }
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  return Finish(WriteOutput(outputPath, [&reading, from, to](std::ostream& out) {
    trace::WriteWaveJson(reading.accesses, trace::TimeWindow{from, to}, out);
  }));
}
