// SPDX-License-Identifier: MIT

#include "WaveformCommands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "ExitCodes.h"
#include "OutputFile.h"
#include "TraceInput.h"
#include "trace/BusCycles.h"
#include "trace/GtkwaveSave.h"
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

std::string Span(const char* what, std::int64_t first, std::int64_t last) {
  return first == last
             ? std::string(what) + " " + std::to_string(first)
             : std::string(what) + "s " + std::to_string(first) + " to " + std::to_string(last);
}

/// The most port accesses a timing diagram shows, those of two complete
/// runs: a diagram of more is too wide to read, and its steps, held whole
/// until it is written, would take far more memory than the trace.
constexpr std::ptrdiff_t kMostDiagramAccesses = 5000;

/// The window in the times the diagram is drawn on, or why there is none:
/// a window that holds no access would be an empty diagram that looks like
/// a quiet bus.
std::string ResolveWindow(const std::vector<trace::PortAccess>& accesses, WindowRequest request,
                          trace::TimeWindow& window) {
  const std::vector<std::int64_t> times = trace::ShownTimes(accesses);
  const auto count = static_cast<std::int64_t>(accesses.size());
  switch (request.by) {
    case WindowRequest::By::Time:
      window = {request.first, request.last};
      break;
    case WindowRequest::By::Lines:
      if (request.first > count) {
        return "no port access on trace " + Span("line", request.first, request.last) +
               ": the trace has " + std::to_string(count) + " lines";
      }
      window = {times[static_cast<std::size_t>(request.first - 1)],
                times[static_cast<std::size_t>(std::min(request.last, count) - 1)]};
      break;
    case WindowRequest::By::Cycles: {
      const std::vector<trace::BusCycle> cycles = trace::Decode(accesses).cycles;
      const auto cycleCount = static_cast<std::int64_t>(cycles.size());
      if (request.first > cycleCount) {
        return "no " + Span("bus cycle", request.first, request.last) + ": the trace has " +
               std::to_string(cycleCount) + " as decode numbers them";
      }
      const std::int64_t last = std::min(request.last, cycleCount);
      window = {times[cycles[static_cast<std::size_t>(request.first - 1)].firstAccess],
                times[cycles[static_cast<std::size_t>(last - 1)].lastAccess]};
      break;
    }
  }
  // The shown times rise with every access.
  const std::ptrdiff_t inWindow = std::upper_bound(times.begin(), times.end(), window.to) -
                                  std::lower_bound(times.begin(), times.end(), window.from);
  if (inWindow == 0) {
    return "no port access from " + std::to_string(window.from) + " ns to " +
           std::to_string(window.to) + " ns after the first access";
  }
  if (inWindow > kMostDiagramAccesses) {
    return "the window holds " + std::to_string(inWindow) + " port accesses; a timing diagram " +
           "shows at most " + std::to_string(kMostDiagramAccesses) + " (vcd shows any span)";
  }
  return {};
}

/// The VCD, or the save file itself, as the save file names it: GTKWave takes
/// a relative name from the folder it is started in, which is seldom the save
/// file's.
std::string DumpFileName(const std::string& vcdPath) {
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(vcdPath, failed);
  return failed ? vcdPath : absolute.lexically_normal().string();
}

}  // namespace

int RunVcd(const std::string& tracePath, const std::string& outputPath, trace::SignalView view,
           const std::string& savePath) {
  if (!savePath.empty() && outputPath == "-") {
    return Finish("--gtkw: the save file names the VCD it opens; write the VCD to a file (-o)");
  }
  // GTKWave reads the VCD's name up to the next quote, on one line.
  if (!savePath.empty() && outputPath.find_first_of("\"\r\n") != std::string::npos) {
    return Finish(
        "--gtkw: the save file cannot name a VCD whose name holds a double quote or a line break");
  }
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  const std::string refused = MakeOutputs(tracePath, outputPath, savePath);
  if (!refused.empty()) {
    return Finish(refused);
  }
  const int written = Finish(WriteOutput(outputPath, [&reading, view](std::ostream& out) {
    trace::WriteVcd(reading.accesses, view, out);
  }));
  if (written != kExitOk || savePath.empty()) {
    return written;
  }
  return Finish(WriteOutput(savePath, [&](std::ostream& out) {
    trace::WriteGtkwaveSave(reading.accesses, view, DumpFileName(outputPath),
                            DumpFileName(savePath), out);
  }));
}

int RunWaveJson(const std::string& tracePath, WindowRequest request,
                const std::string& outputPath) {
  trace::TraceReading reading;
  if (!ReadTraceOrSay(tracePath, reading)) {
    return kExitBadInput;
  }
  trace::TimeWindow window;
  const std::string none = ResolveWindow(reading.accesses, request, window);
  if (!none.empty()) {
    return Finish(none);
  }
  const std::string refused = MakeOutputs(tracePath, outputPath, "");
  if (!refused.empty()) {
    return Finish(refused);
  }
  return Finish(WriteOutput(outputPath, [&reading, window](std::ostream& out) {
    trace::WriteWaveJson(reading.accesses, window, out);
  }));
}
