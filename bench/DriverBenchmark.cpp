// SPDX-License-Identifier: MIT
//
// Delay accuracy, through the driver and the simulated programmer's port
// library, and the cost of one port write with the port trace off and on.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Iterations.h"
#include "ProgramRunner.h"
#include "Statistics.h"
#include "driver/Quorvin.h"
#include "platform/Counter.h"

namespace {

// The simulator, loaded by its full path before the driver loads "io": the
// loader then hands the driver this library, which carries the name libio.so,
// whatever LD_LIBRARY_PATH says, so the benchmark never drives a real port.
bool SimulatorLoaded() {
  static void* const simulator = dlopen(QUORVIN_SIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  return simulator != nullptr;
}

Quorvin& Driver() {
  static Quorvin driver(0x378);
  return driver;
}

void BM_DelayOvershoot(benchmark::State& state) {
  if (!SimulatorLoaded()) {
    state.SkipWithError("cannot load the simulator " QUORVIN_SIM_LIBRARY);
    return;
  }
  Quorvin& driver = Driver();
  const auto microseconds = static_cast<unsigned int>(state.range(0));
  const double nanosecondsPerTick = 1e9 / static_cast<double>(platform::CounterFrequency());
  std::vector<double> overshoot;
  for (auto _ : state) {
    const std::int64_t start = platform::ReadCounter();
    driver.Delay(microseconds);
    const std::int64_t end = platform::ReadCounter();
    overshoot.push_back(static_cast<double>(end - start) * nanosecondsPerTick -
                        1000.0 * microseconds);
  }
  state.counters["overshoot_median_ns"] = Quantile(overshoot, 0.5);
  state.counters["overshoot_p10_ns"] = Quantile(overshoot, 0.1);
  state.counters["overshoot_p90_ns"] = Quantile(overshoot, 0.9);
}
BENCHMARK(BM_DelayOvershoot)->Arg(1)->Arg(10);
BENCHMARK(BM_DelayOvershoot)->Arg(20000)->Iterations(FixedIterations(100));

// ModifyPort with the port trace off and on, side by side: each iteration is
// one batch of calls in a process of its own (modify-port-batch), since the
// library sets its trace up once per process, at its first access. Turns
// alternate between the two rows' processes only across benchmark rows, so
// compare medians.
constexpr unsigned long kCallsPerBatch = 100000;

void BM_ModifyPort(benchmark::State& state) {
  const bool traced = state.range(0) == 1;
  const testing_support::ScratchFolder folder;
  testing_support::ProgramRun run(
      testing_support::PortLibrary::OnLibraryPath(QUORVIN_SIM_LIBRARY_DIR, QUORVIN_SIM_LIBRARY));
  run.command = {QUORVIN_MODIFY_PORT_BATCH, std::to_string(kCallsPerBatch)};
  if (traced) {
    run.environment.emplace_back("QUORVIN_TRACE", (folder.Path() / "trace.txt").string());
  }
  std::vector<double> nanosecondsPerCall;
  for (auto _ : state) {
    const testing_support::ProgramResult result = testing_support::RunProgram(run);
    const double perCall = std::strtod(result.standardOutput.c_str(), nullptr);
    if (result.exitCode != 0 || perCall <= 0.0) {
      std::fputs(result.standardError.c_str(), stderr);
      state.SkipWithError("the batch did not run");
      return;
    }
    nanosecondsPerCall.push_back(perCall);
    state.SetIterationTime(perCall * 1e-9);
  }
  state.counters["ns_per_call_median"] = Quantile(nanosecondsPerCall, 0.5);
  state.counters["ns_per_call_max"] = Quantile(nanosecondsPerCall, 1.0);
}
BENCHMARK(BM_ModifyPort)
    ->ArgName("traced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(FixedIterations(15))
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

}  // namespace
