#pragma once

// How far short of its length a wait of the program may show in the port
// trace, measured on the counter of the platform the program runs on.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/Counter.h"

namespace testing_support {

/// The program counts each wait on the platform's counter and takes off it
/// the cost of the reading that starts it; converting the wait to whole ticks
/// may lose up to one more. So a wait may show up to one tick plus the cost of
/// one counter reading short, in nanoseconds. The cost is the cheapest of a
/// few back-to-back pairs, after a first reading that warms the counter up.
inline std::int64_t WaitAllowanceNanoseconds() {
  constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
  constexpr int kPairs = 10;
  const std::int64_t frequency = platform::CounterFrequency();
  static_cast<void>(platform::ReadCounter());
  std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
  for (int pair = 0; pair < kPairs; ++pair) {
    const std::int64_t first = platform::ReadCounter();
    const std::int64_t second = platform::ReadCounter();
    cheapest = std::min(cheapest, second - first);
  }
  const std::int64_t tick = kNanosecondsPerSecond / frequency;
  const std::int64_t readingCost = cheapest * kNanosecondsPerSecond / frequency;
  return tick + readingCost;
}

}  // namespace testing_support
