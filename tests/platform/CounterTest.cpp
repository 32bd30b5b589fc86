// SPDX-License-Identifier: MIT
//
// The platform's high-resolution counter, checked against the standard
// library's monotonic clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/Counter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kMilliseconds = 50;

// Over a stretch of the standard clock the counter goes only forward and
// counts at least that stretch's worth of ticks at its stated frequency: a
// frequency stated too high, or a counter that stands still or steps back,
// would show here.
TEST(Counter, CountsForwardAtLeastItsFrequencyPerSecond) {
  const std::int64_t frequency = platform::CounterFrequency();
  ASSERT_GT(frequency, 0);

  const std::int64_t start = platform::ReadCounter();
  const Clock::time_point before = Clock::now();
  std::int64_t previous = start;
  while (Clock::now() - before < std::chrono::milliseconds(kMilliseconds)) {
    const std::int64_t reading = platform::ReadCounter();
    ASSERT_GE(reading, previous);
    previous = reading;
  }
  const std::int64_t ticks = platform::ReadCounter() - start;

  // One tick of slack for where the first tick fell.
  EXPECT_GE(ticks + 1, frequency * kMilliseconds / 1000);
}

// A count of one second's worth of ticks at the stated frequency takes at
// least that long by the standard clock: a frequency stated too low would
// make every wait of the driver too short.
TEST(Counter, ItsFrequencyIsTicksPerSecond) {
  const std::int64_t frequency = platform::CounterFrequency();
  const std::int64_t ticks = frequency * kMilliseconds / 1000;

  const Clock::time_point before = Clock::now();
  const std::int64_t start = platform::ReadCounter();
  while (platform::ReadCounter() - start < ticks) {
  }
  const Clock::duration elapsed = Clock::now() - before;

  // One tick of slack for where the first tick fell.
  const auto tick = std::chrono::nanoseconds(1000000000 / frequency + 1);
  EXPECT_GE(elapsed + tick, std::chrono::milliseconds(kMilliseconds));
}

}  // namespace
