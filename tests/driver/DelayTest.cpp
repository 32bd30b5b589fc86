// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <vector>

#include "FakePlatform.h"
#include "NamedCase.h"
#include "driver/Quorvin.h"

namespace {

struct DelayCase : testing_support::NamedCase {
  std::int64_t frequency;
  std::int64_t firstReading;
  std::int64_t ticksPerReading;  ///< also the measured overhead of one reading
  unsigned int microseconds;
  int readings;  ///< counter readings the wait takes, its start included
};

class DelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayTest, WaitsForTheTargetLessOneReading) {
  const DelayCase& c = GetParam();
  fake::Platform& fake = fake::State();
  fake.frequency = c.frequency;
  fake.counter = c.firstReading;
  fake.step = c.ticksPerReading;
  Quorvin driver(0x378);

  const int readsBefore = fake.counterReads;
  driver.Delay(c.microseconds);
  EXPECT_EQ(fake.counterReads - readsBefore, c.readings);
}

INSTANTIATE_TEST_SUITE_P(Counters, DelayTest,
                         ::testing::Values(
                             // 10 MHz, 5 ticks a reading: 100 - 5 = 95 ticks, reached by the 19th
                             // reading after the start.
                             DelayCase{"TenMegahertz", 10000000, 0, 5, 10, 20},
                             // 3 MHz: 3 - 5 = -2 ticks, over at the first reading after the start.
                             DelayCase{"TargetBelowZero", 3000000, 0, 5, 1, 2},
                             DelayCase{"TargetEqualToOverhead", 5000000, 0, 5, 1, 2},
                             DelayCase{"ZeroFrequency", 0, 0, 5, 20000, 2},
                             DelayCase{"ZeroMicroseconds", 1000000000, 0, 1, 0, 2},
                             // The overhead is taken from the low 32 bits: here the first pair
                             // measured, the second and third readings, straddles their wrap.
                             DelayCase{"OverheadAcrossWrap", 10000000, 0xFFFFFFF9, 5, 10, 20},
                             // 2^32 - 1 µs at 1 GHz needs the 64-bit product: 4294967295000 ticks
                             // less 10^9 of overhead, at 10^9 ticks a reading.
                             DelayCase{"LongestWait", 1000000000, 0, 1000000000, 0xFFFFFFFF, 4295}),
                         testing_support::CaseName{});

struct OverheadCase : testing_support::NamedCase {
  /// The steps between the readings of construction: a first reading, then
  /// five back-to-back pairs, so every second step is one pair's difference.
  std::vector<std::int64_t> steps;
};

class CounterOverheadTest : public ::testing::TestWithParam<OverheadCase> {};

// At 10 MHz and 5 ticks a reading, a 10 µs wait takes 20 readings when one
// reading is taken to cost 5 ticks (as TenMegahertz above). A cost of 10
// ticks or more, as from the slow pair or from an average of the five, would
// end it sooner.
TEST_P(CounterOverheadTest, OneReadingCostsWhatTheCheapestPairTook) {
  fake::Platform& fake = fake::State();
  fake.frequency = 10000000;
  fake.step = 5;
  fake.counterSteps.assign(GetParam().steps.begin(), GetParam().steps.end());
  Quorvin driver(0x378);
  ASSERT_TRUE(fake.counterSteps.empty()) << "construction took fewer readings";

  const int readsBefore = fake.counterReads;
  driver.Delay(10);
  EXPECT_EQ(fake.counterReads - readsBefore, 20);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CounterOverheadTest,
                         ::testing::Values(
                             // The process's first readings are slow: cold caches, the clock's
                             // first use.
                             OverheadCase{"SlowFirstPair", {150, 120, 5, 5, 5, 5, 5, 5, 5, 5}},
                             // The scheduler took the processor between the readings of one pair.
                             OverheadCase{"PairWithAJump", {5, 5, 5, 5, 5, 5, 5, 5, 5, 40000}}),
                         testing_support::CaseName{});

}  // namespace
