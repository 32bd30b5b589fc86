// SPDX-License-Identifier: MIT
//
// The trace library on the trace of a complete run: reading it, decoding it
// up to chip commands, checking it, and writing it as a VCD. A full-run trace
// should take well under the run itself (135 ms of mandated waits).

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "ProgramRunner.h"
#include "StagedProgram.h"
#include "trace/BusCycles.h"
#include "trace/Commands.h"
#include "trace/RunCheck.h"
#include "trace/TraceReader.h"
#include "trace/VcdWriter.h"

namespace {

/// The trace text of one complete run of the program, made once.
const std::string& CompleteRunTrace() {
  static const std::string text = [] {
    const testing_support::StagedProgram staged(QUORVIN_SIM_LIBRARY);
    if (staged.Run().exitCode != 0) {
      return std::string();
    }
    return testing_support::ReadFile(staged.TracePath());
  }();
  return text;
}

/// Traces per second, and the cost of one access line in seconds (shown
/// with an SI prefix: 61n is 61 ns).
void Count(benchmark::State& state, std::size_t lines) {
  state.counters["traces_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["seconds_per_line"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

enum class Stage { Read, Decode, Check, Vcd };

void BM_Trace(benchmark::State& state) {
  const std::string& text = CompleteRunTrace();
  const trace::TraceReading reading = trace::ParseTrace(text);
  if (text.empty() || !reading.Ok()) {
    state.SkipWithError("no trace of a complete run");
    return;
  }
  const auto stage = static_cast<Stage>(state.range(0));
  for (auto _ : state) {
    const trace::TraceReading read = trace::ParseTrace(text);
    benchmark::DoNotOptimize(read.accesses.data());
    if (stage == Stage::Decode) {
      const trace::DecodedTrace decoded = trace::Decode(read.accesses);
      benchmark::DoNotOptimize(trace::DecodeCommands(decoded.cycles).data());
    } else if (stage == Stage::Check) {
      benchmark::DoNotOptimize(
          trace::CheckCompleteRun(read.accesses, trace::kWaitAllowanceNanoseconds).matches);
    } else if (stage == Stage::Vcd) {
      std::ostringstream out;
      trace::WriteVcd(read.accesses, trace::SignalView::Pins, out);
      benchmark::DoNotOptimize(out.str().size());
    }
  }
  Count(state, reading.accesses.size());
}
// Each stage includes reading the text: 0 reads only, 1 also decodes to chip
// commands, 2 also checks against the complete run, 3 also writes the pin
// view's VCD.
BENCHMARK(BM_Trace)->ArgName("stage")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
