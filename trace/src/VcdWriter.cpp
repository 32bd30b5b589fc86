// SPDX-License-Identifier: MIT

#include "trace/VcdWriter.h"

#include <string>

namespace trace {

namespace {

/// VCD identifiers: one capital letter per signal. Letters, unlike '#' or
/// '$', cannot be taken for a time step or a keyword by a reader that splits
/// the dump at blanks.
std::string Identifier(std::size_t index) { return std::string(1, static_cast<char>('A' + index)); }

}  // namespace

std::vector<std::int64_t> ShownTimes(const std::vector<PortAccess>& accesses) {
  std::vector<std::int64_t> times;
  times.reserve(accesses.size());
  for (const PortAccess& access : accesses) {
    std::int64_t time = access.nanoseconds - accesses.front().nanoseconds;
    if (!times.empty() && time <= times.back()) {
      time = times.back() + 1;
    }
    times.push_back(time);
  }
  return times;
}

void WriteVcd(const std::vector<PortAccess>& accesses, SignalView view, std::ostream& out) {
  const std::vector<Signal>& signals = Signals(view);
  out << "$comment quorvin-trace: the programmer's parallel port, "
      << (view == SignalView::Registers ? "register bits" : "connector pins") << " $end\n"
      << "$timescale 1 ns $end\n"
      << "$scope module quorvin $end\n";
  for (std::size_t i = 0; i < signals.size(); ++i) {
    out << "$var wire " << signals[i].width << ' ' << Identifier(i) << ' ' << signals[i].name;
    if (signals[i].width > 1) {
      out << " [" << signals[i].width - 1 << ":0]";
    }
    out << " $end\n";
  }
  out << "$upscope $end\n$enddefinitions $end\n";

  RegisterLevels levels;
  std::vector<std::string> shown(signals.size());
  const std::vector<std::int64_t> times = ShownTimes(accesses);
  for (std::size_t a = 0; a < accesses.size(); ++a) {
    levels.Apply(accesses[a]);
    std::string changes;
    for (std::size_t i = 0; i < signals.size(); ++i) {
      const std::string value = SignalValue(view, i, levels);
      if (a == 0 || value != shown[i]) {
        shown[i] = value;
        changes += signals[i].width == 1 ? value + Identifier(i) + "\n"
                                         : "b" + value + " " + Identifier(i) + "\n";
      }
    }
    if (a == 0) {
      out << "#0\n$dumpvars\n" << changes << "$end\n";
    } else if (!changes.empty()) {
      out << '#' << times[a] << '\n' << changes;
    }
  }
  if (!accesses.empty()) {
    // One more step, a millisecond on: a viewer shows the last levels for a
    // while, and a reader that takes the dump at a coarser rate still finds
    // the last edge before the end.
    out << '#' << times.back() + kTailNanoseconds << '\n';
  }
}

}  // namespace trace
