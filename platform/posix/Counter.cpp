// SPDX-License-Identifier: MIT

#include "platform/Counter.h"

#include <time.h>

namespace platform {

namespace {
// Time is counted in nanoseconds of the monotonic clock, so the frequency is constant.
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
}

std::int64_t CounterFrequency() { return kNanosecondsPerSecond; }

std::int64_t ReadCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widening first keeps the product in 64 bits: 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace platform
