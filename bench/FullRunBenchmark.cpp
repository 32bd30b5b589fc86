// SPDX-License-Identifier: MIT
//
// One complete run of the program on the simulated programmer, against the
// sum of the waits it must make: 15 ms + 2 x 10 µs + 22 x 1 µs + 6 x 20 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Iterations.h"
#include "ProgramRunner.h"
#include "StagedProgram.h"
#include "Statistics.h"

namespace {

constexpr double kMandatedWaitsMs = 135.042;

/// Nanoseconds from the first to the last access of a port trace; 0 when
/// the trace has fewer than two lines.
double TraceSpanNanoseconds(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  std::int64_t first = 0;
  std::int64_t last = 0;
  int count = 0;
  while (std::getline(lines, line)) {
    std::int64_t stamp = 0;
    if (std::sscanf(line.c_str(), "%" SCNd64, &stamp) == 1) {
      (count++ == 0 ? first : last) = stamp;
    }
  }
  return count < 2 ? 0.0 : static_cast<double>(last - first);
}

// With argument 1 the simulated library records a trace, to measure the span
// of the port traffic; with 0 it does not, as in a user's run, to measure the
// whole process.
void BM_FullRun(benchmark::State& state) {
  const bool traced = state.range(0) == 1;
  // A copy of the program that finds the simulator where the installed one
  // finds the parallel port's library.
  const testing_support::StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string tracePath = staged.TracePath().string();
  testing_support::ProgramRun run = staged.NewRun();
  if (traced) {
    run.environment.emplace_back("QUORVIN_TRACE", tracePath);
  }

  std::vector<double> spanRatio;
  std::vector<double> outsideTrafficMs;
  std::vector<double> processRatio;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const testing_support::ProgramResult result = testing_support::RunProgram(run);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    if (result.exitCode != 0) {
      state.SkipWithError("the program did not complete a run");
      return;
    }
    if (traced) {
      const double spanMs = TraceSpanNanoseconds(testing_support::ReadFile(tracePath)) / 1e6;
      spanRatio.push_back(spanMs / kMandatedWaitsMs);
      // Starting the process, loading the library and ending it: the time
      // the process took around its port traffic.
      outsideTrafficMs.push_back(elapsed.count() - spanMs);
    }
    processRatio.push_back(elapsed.count() / kMandatedWaitsMs);
  }
  if (traced) {
    state.counters["span_ratio_median"] = Quantile(spanRatio, 0.5);
    state.counters["span_ratio_max"] = Quantile(spanRatio, 1.0);
    state.counters["outside_traffic_ms_median"] = Quantile(outsideTrafficMs, 0.5);
  }
  state.counters["process_ratio_median"] = Quantile(processRatio, 0.5);
  state.counters["process_ratio_max"] = Quantile(processRatio, 1.0);
}
BENCHMARK(BM_FullRun)
    ->ArgName("traced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(FixedIterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace
