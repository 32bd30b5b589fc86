// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "NamedCase.h"
#include "driver/PortLibrary.h"
#include "driver/Quorvin.h"

namespace {

// Runs the port library's loader, alone and through a driver object, against a fake platform where
// each test sets whether the library loads and which names it exports. The fake must be set up
// before the driver is built, because construction loads the library. Tests then compare the entry
// pointers, the handle and the fake's record of releases and port calls.
struct LibraryCase : testing_support::NamedCase {
  bool loads;
  std::set<std::string> missing;
  bool ready;
};

class PortLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(PortLibraryTest, ReadinessFollowsTheEntryPointsFound) {
  const LibraryCase& c = GetParam();
  fake::Platform& fake = fake::State();
  fake.libraryLoads = c.loads;
  for (const std::string& name : c.missing) {
    fake.exportedNames.erase(name);
  }

  // Held by pointer so that the test can destroy the driver partway and then check the release.
  auto driver = std::make_unique<Quorvin>(0x378);
  EXPECT_EQ(driver->Initialize(), c.ready ? kProgrammerReady : kPortLibraryUnusable);
  // Null is due in two cases: nothing loaded, or this name is missing. WithoutPortIn still finds
  // PortOut, yet is not ready.
  EXPECT_EQ(PortLibraryEntry(PortEntry::PortOut) == nullptr,
            !c.loads || c.missing.count("PortOut") == 1);
  EXPECT_EQ(PortLibraryEntry(PortEntry::RightPortShift) == nullptr,
            !c.loads || c.missing.count("RightPortShift") == 1);
  EXPECT_EQ(PortLibraryHandle() == nullptr, !c.loads);
  driver.reset();

  // Checked after destruction, so the register writes of the constructor and destructor are
  // covered too.
  if (!c.ready) {
    EXPECT_TRUE(fake.portCalls.empty()) << "an unusable port was touched";
  }
  EXPECT_EQ(fake.forbiddenCalls, 0);
  // A library that loaded but lacks an entry point still has to be released.
  EXPECT_EQ(fake.releases, c.loads ? 1 : 0);
  EXPECT_EQ(PortLibraryHandle(), nullptr);
}

const std::set<std::string> kAllButTheThreeUsed = [] {
  std::set<std::string> names = fake::AllEntryNames();
  for (const char* used : {"PortOut", "PortIn", "IsDriverInstalled"}) {
    names.erase(used);
  }
  return names;
}();

INSTANTIATE_TEST_SUITE_P(
    Libraries, PortLibraryTest,
    ::testing::Values(LibraryCase{"Complete", true, {}, true},
                      LibraryCase{"NoLibrary", false, {}, false},
                      LibraryCase{"WithoutIsDriverInstalled", true, {"IsDriverInstalled"}, false},
                      LibraryCase{"WithoutPortOut", true, {"PortOut"}, false},
                      LibraryCase{"WithoutPortIn", true, {"PortIn"}, false},
                      LibraryCase{"OnlyTheThreeUsed", true, kAllButTheThreeUsed, true}),
    testing_support::CaseName{});

TEST(PortLibraryTest, LoadReportsOnlyWhetherTheLibraryLoaded) {
  fake::Platform& fake = fake::State();
  // With PortIn alone exported the load still returns 0; missing entries show up as null pointers.
  fake.exportedNames = {"PortIn"};
  EXPECT_EQ(LoadPortLibrary(), 0);
  EXPECT_EQ(PortLibraryEntry(PortEntry::IsDriverInstalled), nullptr);
  EXPECT_NE(PortLibraryEntry(PortEntry::PortIn), nullptr);
  UnloadPortLibrary();

  fake.libraryLoads = false;
  EXPECT_EQ(LoadPortLibrary(), 1);
  UnloadPortLibrary();
  EXPECT_EQ(fake.releases, 1) << "a failed load must release nothing";
}

// An earlier library is given back before the next load, once, and nothing
// of it is left behind when that load fails.
TEST(PortLibraryTest, ALoadReleasesTheEarlierLibraryFirst) {
  fake::Platform& fake = fake::State();
  ASSERT_EQ(LoadPortLibrary(), 0);
  ASSERT_EQ(LoadPortLibrary(), 0);
  fake.libraryLoads = false;
  EXPECT_EQ(LoadPortLibrary(), 1);
  // Casting the index relies on the entries being numbered from 0 without gaps.
  for (int i = 0; i < kPortEntryCount; ++i) {
    EXPECT_EQ(PortLibraryEntry(static_cast<PortEntry>(i)), nullptr) << "entry " << i;
  }
  EXPECT_EQ(PortLibraryHandle(), nullptr);
  UnloadPortLibrary();
  // Each release comes from the load that follows it. The failed third load and the final unload
  // add no event.
  EXPECT_EQ(fake.libraryEvents, (std::vector<std::string>{"load", "release", "load", "release"}));
}

}  // namespace
