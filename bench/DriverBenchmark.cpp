// Delay accuracy and the cost of one port write, through the driver and the
// simulated programmer's port library.

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <vector>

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
BENCHMARK(BM_DelayOvershoot)->Arg(20000)->Iterations(100);

// A fixed number of writes, so that with QUORVIN_TRACE set (see
// bench/trace-cost.sh) the trace kept in memory stays small.
void BM_ModifyPort(benchmark::State& state) {
  if (!SimulatorLoaded()) {
    state.SkipWithError("cannot load the simulator " QUORVIN_SIM_LIBRARY);
    return;
  }
  Quorvin& driver = Driver();
  if (driver.Initialize() != kProgrammerReady) {
    state.SkipWithError("no usable port library \"io\" beside the benchmark");
    return;
  }
  state.SetLabel(std::getenv("QUORVIN_TRACE") != nullptr ? "traced" : "untraced");
  unsigned short word = 0x0001;
  for (auto _ : state) {
    driver.ModifyPort(0, word);
    word ^= 0x0101;  // alternate set and clear of the same bit
  }
}
BENCHMARK(BM_ModifyPort)->Iterations(1 << 20);

}  // namespace
