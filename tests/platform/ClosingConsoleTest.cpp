// SPDX-License-Identifier: MIT
//
// Whether a program that stops waits for a key before its console goes, by
// the number of processes on that console.

#include <gtest/gtest.h>

#include "platform/ClosingConsole.h"

namespace {

TEST(ClosingConsole, OnlyAProgramAloneOnItsConsoleWaits) {
  EXPECT_TRUE(platform::WaitsBeforeItsConsoleCloses(1)) << "started from Explorer";
  EXPECT_FALSE(platform::WaitsBeforeItsConsoleCloses(2)) << "started from cmd or a script";
  EXPECT_FALSE(platform::WaitsBeforeItsConsoleCloses(3)) << "cmd running a script";
  EXPECT_FALSE(platform::WaitsBeforeItsConsoleCloses(0)) << "no console at all";
}

}  // namespace
