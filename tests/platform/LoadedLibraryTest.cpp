// SPDX-License-Identifier: MIT
//
// The platform's library loader and the driver's binding against the built
// simulated port library "io", found beside this test program as the tool
// finds it beside itself.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <type_traits>

#include "driver/PortLibrary.h"
#include "driver/Quorvin.h"
#include "platform/DynamicLibrary.h"
#include "portio/PortIoAbi.h"
#include "trace/RunCheck.h"

namespace {

// Written out here, apart from the driver's own table, so that a name the
// driver binds to the wrong entry point shows.
struct ExportedEntry {
  PortEntry entry;
  const char* name;
};
constexpr ExportedEntry kEntryNames[] = {
    {PortEntry::PortOut, "PortOut"},
    {PortEntry::PortWordOut, "PortWordOut"},
    {PortEntry::PortDWordOut, "PortDWordOut"},
    {PortEntry::PortIn, "PortIn"},
    {PortEntry::PortWordIn, "PortWordIn"},
    {PortEntry::PortDWordIn, "PortDWordIn"},
    {PortEntry::SetPortBit, "SetPortBit"},
    {PortEntry::ClrPortBit, "ClrPortBit"},
    {PortEntry::NotPortBit, "NotPortBit"},
    {PortEntry::GetPortBit, "GetPortBit"},
    {PortEntry::RightPortShift, "RightPortShift"},
    {PortEntry::LeftPortShift, "LeftPortShift"},
    {PortEntry::IsDriverInstalled, "IsDriverInstalled"},
};

#if defined(_WIN32) && defined(__i386__)
// 32-bit Windows port libraries clean their own arguments off the stack, as
// the system libraries do; a caller that cleaned them too would corrupt its
// stack on the first call.
static_assert(std::is_same_v<portio::PortOutProc,
                             void(__attribute__((stdcall)) *)(std::int32_t, std::int32_t)>,
              "PortOut is called with the callee-cleans convention");
static_assert(
    std::is_same_v<portio::PortInProc, std::int32_t(__attribute__((stdcall)) *)(std::int32_t)>,
    "PortIn is called with the callee-cleans convention");
#endif

constexpr std::int32_t kDataPort = 0x378;

class LoadedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    library = platform::LoadLibraryByName("io");
    ASSERT_NE(library, nullptr) << "the simulated io library was not found beside the program";
  }
  void TearDown() override {
    if (library != nullptr) {
      platform::ReleaseLibrary(library);
    }
  }

  platform::LibraryHandle library = nullptr;
};

TEST_F(LoadedLibrary, ExportsEveryEntryPointUnderItsPlainName) {
  for (const ExportedEntry& exported : kEntryNames) {
    EXPECT_NE(platform::FindEntryPoint(library, exported.name), nullptr) << exported.name;
  }
}

TEST_F(LoadedLibrary, TheBindingHoldsEachEntryPointUnderItsOwnName) {
  ASSERT_EQ(LoadPortLibrary(), 0);
  for (const ExportedEntry& exported : kEntryNames) {
    EXPECT_EQ(PortLibraryEntry(exported.entry), platform::FindEntryPoint(library, exported.name))
        << exported.name;
  }
  UnloadPortLibrary();
}

TEST_F(LoadedLibrary, FindsEntryPointsByExactNameOnly) {
  // Neither another spelling nor the decorated names of 32-bit Windows.
  for (const char* name : {"portout", "PORTOUT", "PortOut@8", "_PortOut@8", "PortOu", "PortOutX"}) {
    EXPECT_EQ(platform::FindEntryPoint(library, name), nullptr) << name;
  }
}

TEST(LibraryLoader, ReturnsNullForALibraryThatIsNotThere) {
  EXPECT_EQ(platform::LoadLibraryByName("quorvin-no-such-library"), nullptr);
}

// A library that nothing else holds leaves the process when it is released:
// loaded again, it starts afresh.
TEST(LibraryLoader, ReleaseLetsTheLibraryGo) {
  using CountCallProc = int (*)();
  const auto countCall = [](platform::LibraryHandle library) {
    return reinterpret_cast<CountCallProc>(platform::FindEntryPoint(library, "CountCall"));
  };
  platform::LibraryHandle library = platform::LoadLibraryByName("quorvin-counting");
  ASSERT_NE(library, nullptr);
  ASSERT_NE(countCall(library), nullptr);
  EXPECT_EQ(countCall(library)(), 1);
  EXPECT_EQ(countCall(library)(), 2);
  platform::ReleaseLibrary(library);

  library = platform::LoadLibraryByName("quorvin-counting");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(countCall(library)(), 1) << "the release kept the library loaded";
  platform::ReleaseLibrary(library);
}

// The binding's PortOut and PortIn, called as the driver calls them, many
// times over: the simulated data register reads back what was written. A
// calling convention that disagreed with the library's would unbalance the
// stack on every call and break long before the end.
TEST(PortLibraryBinding, CallsPortOutAndPortInThousandsOfTimes) {
  ASSERT_EQ(LoadPortLibrary(), 0);
  const portio::PortOutProc portOut = PortOutEntry();
  const portio::PortInProc portIn = PortInEntry();
  ASSERT_NE(portOut, nullptr);
  ASSERT_NE(portIn, nullptr);

  int mismatches = 0;
  for (unsigned int i = 0; i < 20000; ++i) {
    const unsigned int value = (i * 37U + (i >> 8)) & 0xFFU;
    portOut(portio::PortArgument(kDataPort), portio::ByteArgument(value));
    const std::int32_t readBack = portIn(portio::PortArgument(kDataPort));
    if (static_cast<unsigned int>(readBack & 0xFF) != value) {
      ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  UnloadPortLibrary();
  EXPECT_EQ(PortLibraryHandle(), nullptr);
}

// The driver on the real counter: a wait lasts at least its length, less what
// a wait of the tool may show short in its trace.
TEST(DriverOnThePlatform, DelayLastsAtLeastItsLength) {
  Quorvin driver(kDataPort);
  ASSERT_EQ(driver.Initialize(), kProgrammerReady);
  for (const unsigned int microseconds : {20000U, 1000U, 10U}) {
    const auto before = std::chrono::steady_clock::now();
    driver.Delay(microseconds);
    const auto elapsed = std::chrono::steady_clock::now() - before;
    const auto allowance = std::chrono::nanoseconds(trace::kWaitAllowanceNanoseconds);
    EXPECT_GE(elapsed + allowance, std::chrono::microseconds(microseconds))
        << microseconds << " µs";
  }
}

}  // namespace
