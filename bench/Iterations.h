// SPDX-License-Identifier: MIT

#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

/// The iterations of a benchmark that sets its own count (the program's
/// runs, the batches, the 20 ms waits): `standard`, or the positive number
/// QUORVIN_BENCH_ITERATIONS gives, for a run that shows what form the figures
/// take rather than what they are worth (the pages' examples, ctest).
inline benchmark::IterationCount FixedIterations(benchmark::IterationCount standard) {
  const char* const setting = std::getenv("QUORVIN_BENCH_ITERATIONS");
  if (setting == nullptr) {
    return standard;
  }
  char* end = nullptr;
  const long long count = std::strtoll(setting, &end, 10);
  return end != setting && *end == '\0' && count > 0 ? count : standard;
}
