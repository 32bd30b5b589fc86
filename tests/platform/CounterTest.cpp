// The platform's high-resolution counter, checked against the standard
// library's monotonic clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/Counter.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(Counter, TicksAtAKnownPositiveRate) { EXPECT_GT(platform::CounterFrequency(), 0); }

TEST(Counter, NeverRunsBackwards) {
  std::int64_t previous = platform::ReadCounter();
  for (int i = 0; i < 100000; ++i) {
    const std::int64_t reading = platform::ReadCounter();
    ASSERT_GE(reading, previous) << "reading " << i;
    previous = reading;
  }
}

// A count of one second's worth of ticks at the stated frequency takes at
// least that long by the standard clock: a frequency stated too low would
// make every wait of the driver too short.
TEST(Counter, ItsFrequencyIsTicksPerSecond) {
  const std::int64_t frequency = platform::CounterFrequency();
  constexpr std::int64_t kMilliseconds = 50;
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
