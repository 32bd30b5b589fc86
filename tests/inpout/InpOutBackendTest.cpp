// SPDX-License-Identifier: MIT
//
// The hardware library's port on Windows against a fake InpOut: where the
// program's three registers land for each base, and that a run stopped by a
// bad base or an InpOut that is not ready touches no port.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeInpOut.h"
#include "NamedCase.h"
#include "portio/inpout/InpOutBackend.h"

namespace {

using Access = fake::InpOut::Access;

struct Port {
  fake::InpOut inpOut;
  std::vector<std::string> stops;
  inpout::InpOutBackend backend;

  explicit Port(const char* baseSetting)
      : backend(inpOut, baseSetting,
                [this](const std::string& message) { stops.push_back(message); }) {}
};

struct BaseCase : testing_support::NamedCase {
  const char* setting;
  std::uint16_t base;
};

class InpOutBase : public ::testing::TestWithParam<BaseCase> {};

// One access of each kind to each register, as the program makes them.
TEST_P(InpOutBase, MovesEachRegisterToThePortAndDropsTheStatusWrite) {
  const std::uint16_t base = GetParam().base;
  Port port(GetParam().setting);
  port.inpOut.ports = {{static_cast<std::uint16_t>(base + 1), 0x87}};
  port.backend.Prepare(0x378);
  EXPECT_TRUE(port.inpOut.accesses.empty()) << "getting ready touched a port";
  port.backend.Write(0x378, 0x11);
  port.backend.Write(0x379, 0x22);
  port.backend.Write(0x37A, 0x33);
  EXPECT_EQ(port.backend.Read(0x378), 0x11);
  EXPECT_EQ(port.backend.Read(0x379), 0x87);
  EXPECT_EQ(port.backend.Read(0x37A), 0x33);

  const std::vector<Access> expected = {
      {true, base, 0x11},
      {true, static_cast<std::uint16_t>(base + 2), 0x33},
      {false, base, 0x11},
      {false, static_cast<std::uint16_t>(base + 1), 0x87},
      {false, static_cast<std::uint16_t>(base + 2), 0x33},
  };
  EXPECT_EQ(port.inpOut.accesses, expected);
  EXPECT_EQ(port.inpOut.opens, 1) << "InpOut is made ready once, at the first access";
  EXPECT_TRUE(port.stops.empty());
}

INSTANTIATE_TEST_SUITE_P(Bases, InpOutBase,
                         ::testing::Values(BaseCase{{"NotSet"}, nullptr, 0x378},
                                           BaseCase{{"Empty"}, "", 0x378},
                                           BaseCase{{"PcieCard"}, "0xD010", 0xD010},
                                           BaseCase{{"SecondPort"}, "0x278", 0x278},
                                           BaseCase{{"Lowest"}, "0x100", 0x100},
                                           BaseCase{{"Highest"}, "0xFFFD", 0xFFFD}),
                         testing_support::CaseName{});

// Once stopped, nothing reaches InpOut, and reads show an undriven bus.
void ExpectStoppedForGood(Port& port) {
  ASSERT_EQ(port.stops.size(), 1U);
  port.backend.Write(0x378, 0x01);
  EXPECT_EQ(port.backend.Read(0x379), 0xFF);
  EXPECT_TRUE(port.inpOut.accesses.empty());
  EXPECT_EQ(port.stops.size(), 1U);
}

TEST(InpOutPort, ABadBaseStopsTheRunWithoutLoadingInpOut) {
  Port port("0xFFFE");
  port.backend.Prepare(0x378);
  EXPECT_EQ(port.inpOut.opens, 0);
  ExpectStoppedForGood(port);
  EXPECT_EQ(port.inpOut.opens, 0);
}

TEST(InpOutPort, AnInpOutThatIsNotReadyStopsTheRunBeforeAnyAccess) {
  Port port(nullptr);
  inpout::LoadFailure failure;
  failure.cause = inpout::LoadFailure::Cause::DriverNotOpen;
  failure.path = "C:\\quorvin\\inpout32.dll";
  port.inpOut.failure = failure;
  port.backend.Prepare(0x378);
  ASSERT_EQ(port.stops.size(), 1U);
  EXPECT_NE(port.stops.front().find("InstallDriver.exe"), std::string::npos) << port.stops.front();
  ExpectStoppedForGood(port);
  EXPECT_EQ(port.inpOut.opens, 1) << "a failed InpOut is not tried again";
}

}  // namespace
