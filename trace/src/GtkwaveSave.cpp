// SPDX-License-Identifier: MIT

#include "trace/GtkwaveSave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "trace/BusCycles.h"
#include "trace/VcdWriter.h"

namespace trace {

namespace {

// GTKWave's trace flags, as its save files write them (hexadecimal).
constexpr unsigned int kHex = 0x02;
constexpr unsigned int kBinary = 0x08;
constexpr unsigned int kBlank = 0x200;
constexpr unsigned int kGroupBegin = 0x800000;
constexpr unsigned int kGroupEnd = 0x1000000;

/// The window GTKWave opens, in pixels, and the width of its name column.
constexpr int kWindowWidth = 1400;
constexpr int kWindowHeight = 800;
constexpr int kNamesWidth = 220;
/// What is left of the window for the waves, with GTKWave's own margins.
constexpr int kWavePixels = kWindowWidth - kNamesWidth - 80;
constexpr double kFramePixels = 200;

const char* GroupName(SignalGroup group) {
  switch (group) {
    case SignalGroup::Address:
      return "address";
    case SignalGroup::Write:
      return "write";
    case SignalGroup::Read:
      return "read";
    case SignalGroup::Control:
      return "control";
    case SignalGroup::Status:
      return "status";
  }
  return "";
}

void Flags(unsigned int flags, std::ostream& out) {
  char text[16];
  std::snprintf(text, sizeof text, "@%x\n", flags);
  out << text;
}

}  // namespace

std::string GtkwaveName(const Signal& signal) {
  return "quorvin." + signal.name +
         (signal.width > 1 ? "[" + std::to_string(signal.width - 1) + ":0]" : std::string());
}

ViewSpan FirstWriteView(const std::vector<PortAccess>& accesses) {
  const std::vector<std::int64_t> times = ShownTimes(accesses);
  ViewSpan span;
  if (times.empty()) {
    return span;
  }
  span.to = times.back();
  const DecodedTrace decoded = Decode(accesses);
  for (const BusCycle& cycle : decoded.cycles) {
    if (cycle.kind != CycleKind::Write) {
      continue;
    }
    const std::int64_t first = times[cycle.firstAccess];
    const std::int64_t last = times[cycle.lastAccess];
    // A tenth of the cycle on either side, so that its first and last edges
    // stand clear of the window's borders.
    const std::int64_t margin = (last - first) / 10 + 1;
    span.from = first > margin ? first - margin : 0;
    span.to = last + margin;
    span.marker = times[decoded.operations[cycle.lastOperation].strobeFallAccess];
    break;
  }
  return span;
}

void WriteGtkwaveSave(const std::vector<PortAccess>& accesses, SignalView view,
                      const std::string& vcdPath, const std::string& savePath,
                      std::ostream& out) {
  const ViewSpan span = FirstWriteView(accesses);
  // GTKWave draws 2^-zoom time units in one frame of 200 pixels.
  const double nanosecondsPerPixel =
      std::max(0.01, static_cast<double>(span.to - span.from) / kWavePixels);
  char zoom[64];
  std::snprintf(zoom, sizeof zoom, "*%.6f %lld", -std::log2(nanosecondsPerPixel * kFramePixels),
                static_cast<long long>(span.marker));
  out << "[*] quorvin-trace: the programmer's parallel port, "
      << (view == SignalView::Registers ? "register bits" : "connector pins") << "\n"
      << "[dumpfile] \"" << vcdPath << "\"\n"
      // Where the save file was written: GTKWave takes the path from here to
      // the dump file and follows it from where the save file is now.
      << "[savefile] \"" << savePath << "\"\n"
      << "[timestart] " << span.from << "\n"
      << "[size] " << kWindowWidth << " " << kWindowHeight << "\n"
      << "[pos] -1 -1\n"
      << zoom;
  // The 26 named markers, none set.
  for (int i = 0; i < 26; ++i) {
    out << " -1";
  }
  out << "\n[sst_width] 0\n[signals_width] " << kNamesWidth << "\n[sst_expanded] 0\n";

  const std::vector<Signal>& signals = Signals(view);
  // Each clock beside what it clocks, a cycle's lines together.
  for (const SignalGroup group : {SignalGroup::Address, SignalGroup::Write, SignalGroup::Read,
                                  SignalGroup::Control, SignalGroup::Status}) {
    bool any = false;
    for (const Signal& signal : signals) {
      if (signal.group != group) {
        continue;
      }
      if (!any) {
        Flags(kGroupBegin | kBlank, out);
        out << '-' << GroupName(group) << '\n';
        any = true;
      }
      Flags(signal.width > 1 ? kHex : kBinary, out);
      out << GtkwaveName(signal) << '\n';
    }
    if (any) {
      Flags(kGroupEnd | kBlank, out);
      out << '-' << GroupName(group) << '\n';
    }
  }
  out << "[pattern_trace] 1\n[pattern_trace] 0\n";
}

}  // namespace trace
