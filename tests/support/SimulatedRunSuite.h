// SPDX-License-Identifier: MIT

#ifndef QUORVIN_TESTS_SUPPORT_SIMULATED_RUN_SUITE_H
#define QUORVIN_TESTS_SUPPORT_SIMULATED_RUN_SUITE_H

#include <gtest/gtest.h>

#include <string>

#include "StagedProgram.h"

namespace testing_support {

/// A suite whose tests read one complete run of the built program on the
/// simulated programmer, made once for the suite: a run takes over 120 ms of
/// the probes' own waits.
class SimulatedRunSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    staged = new StagedProgram(QUORVIN_SIM_LIBRARY);
    ASSERT_EQ(staged->Run().exitCode, 0);
  }
  static void TearDownTestSuite() {
    delete staged;
    staged = nullptr;
  }

  static std::string RunTrace() { return staged->TracePath().string(); }

  static inline StagedProgram* staged = nullptr;
};

}  // namespace testing_support

#endif  // QUORVIN_TESTS_SUPPORT_SIMULATED_RUN_SUITE_H
