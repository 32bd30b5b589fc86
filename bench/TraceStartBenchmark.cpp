// SPDX-License-Identifier: MIT
//
// What starting the port trace leaves between a traced run's first lines.
// Lines 1 to 4 are the same step three times (a register written, then the
// next one), so the gap from line 3 to 4, which pays nothing the first time,
// is what the two before it would be if the start had paid every first cost.
// With QUORVIN_BENCH_SECOND_TREE naming another build tree (an earlier
// version, say), its program's runs alternate with this build's, so that
// both meet the machine as it is, and both are measured.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "StagedProgram.h"
#include "Statistics.h"
#include "trace/TraceReader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kGaps = 3;  ///< line 1 to 2, 2 to 3, 3 to 4
using FirstGaps = std::array<std::vector<double>, kGaps>;

/// Runs `run` once, traced to `trace`, and adds its trace's first gaps to
/// `gaps`; false when the run or its trace fell short.
bool RunAndNoteFirstGaps(testing_support::ProgramRun run, const fs::path& trace, FirstGaps& gaps) {
  run.environment.emplace_back("QUORVIN_TRACE", trace.string());
  if (testing_support::RunProgram(run).exitCode != 0) {
    return false;
  }
  const trace::TraceReading reading = trace::ParseTrace(testing_support::ReadFile(trace));
  if (!reading.Ok() || reading.accesses.size() <= kGaps) {
    return false;
  }
  for (std::size_t gap = 0; gap < kGaps; ++gap) {
    gaps[gap].push_back(static_cast<double>(reading.accesses[gap + 1].nanoseconds -
                                            reading.accesses[gap].nanoseconds));
  }
  return true;
}

/// Each gap's median and 10th and 90th percentile, as counters named after
/// `prefix`: gap_1_2_ns_median, gap_1_2_ns_p10, ...
void Count(benchmark::State& state, const std::string& prefix, const FirstGaps& gaps) {
  for (std::size_t gap = 0; gap < kGaps; ++gap) {
    const std::string name =
        prefix + "gap_" + std::to_string(gap + 1) + "_" + std::to_string(gap + 2) + "_ns_";
    state.counters[name + "median"] = Quantile(gaps[gap], 0.5);
    state.counters[name + "p10"] = Quantile(gaps[gap], 0.1);
    state.counters[name + "p90"] = Quantile(gaps[gap], 0.9);
  }
}

void BM_TraceStart(benchmark::State& state) {
  // A copy of the program that finds the simulator where the installed one
  // finds the parallel port's library.
  const testing_support::StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const char* secondTree = std::getenv("QUORVIN_BENCH_SECOND_TREE");
  const bool compared = secondTree != nullptr && *secondTree != '\0';
  // The second tree's own copy of its program beside its simulator.
  const fs::path secondRun = compared ? fs::path(secondTree) / "simulator-run" : fs::path();
  testing_support::ProgramRun second(testing_support::PortLibrary::File(
      secondRun / QUORVIN_STAGED_LIBRARY_DIR / testing_support::kLibraryFile));
  second.command = {(secondRun / QUORVIN_STAGED_PROGRAM_DIR / "quorvin-probe").string()};

  FirstGaps gaps;
  FirstGaps secondGaps;
  for (auto _ : state) {
    if (!RunAndNoteFirstGaps(staged.NewRun(), staged.TracePath(), gaps)) {
      state.SkipWithError("the program did not complete a traced run");
      return;
    }
    if (compared &&
        !RunAndNoteFirstGaps(second, staged.Folder().Path() / "second.trace", secondGaps)) {
      state.SkipWithError("the second tree's program did not complete a traced run");
      return;
    }
  }
  Count(state, "", gaps);
  if (compared) {
    Count(state, "second_", secondGaps);
  }
}
BENCHMARK(BM_TraceStart)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace
