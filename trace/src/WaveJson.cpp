// SPDX-License-Identifier: MIT

#include "trace/WaveJson.h"

#include <string>

#include "trace/PortLevels.h"
#include "trace/VcdWriter.h"

namespace trace {

namespace {

/// WaveJSON of one one-bit signal's steps: '0', '1', 'x', '.' for no change.
std::string BitWave(const std::vector<std::string>& steps) {
  std::string wave;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The i > 0 test comes first because step 0 has no predecessor to read. Steps 0, 0, 1 give
    // "0.1".
    wave += (i > 0 && steps[i] == steps[i - 1]) ? '.' : steps[i][0];
  }
  return wave;
}

// Reads the bits highest first: "10100101" adds up to 165 and gives "A5". More than eight bits
// could index past the sixteen digits. Any character but '1' counts as 0, so WriteByteWave sorts
// out values that begin with 'x' before it calls this.
std::string HexByte(const std::string& bits) {
  unsigned int value = 0;
  for (const char bit : bits) {
    value = value * 2 + (bit == '1' ? 1U : 0U);
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[value >> 4], kDigits[value & 0xFU]};
}

/// A byte-wide signal: '=' with the byte as its label at each change.
void WriteByteWave(const std::vector<std::string>& steps, std::ostream& out) {
  std::string wave;
  std::string labels;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0 && steps[i] == steps[i - 1]) {
      wave += '.';
    } else if (steps[i][0] == 'x') {
      wave += 'x';
    } else {
      wave += '=';
      // Labels are matched to the '=' marks in order, so one is added exactly where an '=' is, and
      // none for 'x' or '.'.
      labels += std::string(labels.empty() ? "" : ", ") + "\"" + HexByte(steps[i]) + "\"";
    }
  }
  out << "\"wave\": \"" << wave << "\", \"data\": [" << labels << "]";
}

}  // namespace

std::size_t WriteWaveJson(const std::vector<PortAccess>& accesses, TimeWindow window,
                          std::ostream& out) {
  const std::vector<Signal>& signals = Signals(SignalView::Registers);
  const std::vector<std::int64_t> times = ShownTimes(accesses);
  RegisterLevels levels;
  std::size_t a = 0;
  // Accesses before the window are not drawn but still applied, since the levels at its start
  // depend on them.
  for (; a < accesses.size() && times[a] < window.from; ++a) {
    levels.Apply(accesses[a]);
  }
  const std::size_t first = a;
  std::vector<std::vector<std::string>> steps(signals.size());
  const auto takeStep = [&steps, &signals, &levels] {
    for (std::size_t i = 0; i < signals.size(); ++i) {
      steps[i].push_back(SignalValue(SignalView::Registers, i, levels));
    }
  };
  // This step shows the levels the window starts from, before its first access. Every signal thus
  // has count + 1 steps, at least one even when the window holds no access.
  takeStep();
  // ShownTimes rises strictly, so the first time past the end finishes the window. Times 0, 5, 9
  // with a window of 5 to 9 give first = 1, a = 3 and count = 2.
  for (; a < accesses.size() && times[a] <= window.to; ++a) {
    levels.Apply(accesses[a]);
    takeStep();
  }
  const std::size_t count = a - first;

  out << "{\"signal\": [\n";
  for (std::size_t i = 0; i < signals.size(); ++i) {
    out << "  {\"name\": \"" << signals[i].name << "\", ";
    if (signals[i].width == 1) {
      out << "\"wave\": \"" << BitWave(steps[i]) << "\"";
    } else {
      WriteByteWave(steps[i], out);
    }
    out << (i + 1 < signals.size() ? "},\n" : "}\n");
  }
  out << "],\n\"foot\": {\"text\": \"" << window.from << " ns to " << window.to
      << " ns after the first access";
  if (count > 0) {
    out << ", trace lines " << accesses[first].line << " to " << accesses[a - 1].line;
  }
  out << "; one step per port access\"}}\n";
  return count;
}

}  // namespace trace
