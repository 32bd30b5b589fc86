// SPDX-License-Identifier: MIT
//
// Port accesses as the entry points make them, on the parallel port the first
// one chose: which kernel request each becomes, and what stops the run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "FakeDeviceCalls.h"
#include "portio/ppdev/FailureMessages.h"
#include "portio/ppdev/ParportBackend.h"

namespace {

using ppdev::DeviceChoice;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A backend over fake calls whose chooser lists `/dev/parport0` at `base`,
/// and which records each stop instead of ending the process.
class BackendFixture : public ::testing::Test {
 protected:
  // The callbacks given to the backend capture this and run only when a port is first needed, so
  // the constructor body can still fill in nextChoice after the backend is built.
  explicit BackendFixture(std::uint16_t listedBase = 0x378)
      : backend(
            calls,
            [this, listedBase](std::uint16_t base) {
              // Each request is recorded, so that a test can show the port was chosen once and for
              // which base.
              chosenBases.push_back(base);
              // Working on a copy keeps nextChoice as the test set it, so tests can build their
              // expected message from it.
              DeviceChoice choice = nextChoice;
              choice.base = base;
              // Only a listed port depends on the base. An outcome a test sets itself, such as
              // BadSetting, passes through unchanged.
              if (choice.outcome == DeviceChoice::Outcome::ListedAtBase && base != listedBase) {
                choice.outcome = DeviceChoice::Outcome::NoPortAtBase;
                choice.device.clear();
              }
              return choice;
            },
            [this](const std::string& message) { stops.push_back(message); }) {
    nextChoice.outcome = DeviceChoice::Outcome::ListedAtBase;
    nextChoice.device = "/dev/parport0";
    nextChoice.listed = {{0, listedBase}};
  }

  /// The calls after those that took the port, which must come first.
  std::vector<std::string> CallsAfterTaking() const {
    const std::vector<std::string> taking = {"open /dev/parport0", "PPEXCL", "PPCLAIM",
                                             "PPDATADIR 0"};
    // The size is checked first because std::equal reads as many recorded calls as there are in
    // taking, and would run past the end of a shorter list.
    if (calls.calls.size() < taking.size() ||
        !std::equal(taking.begin(), taking.end(), calls.calls.begin())) {
      // This marks the test as failed without leaving the function. The full list is returned, so
      // the caller's own check shows what was called instead.
      ADD_FAILURE() << "the port was not taken first";
      return calls.calls;
    }
    return std::vector<std::string>(
        calls.calls.begin() + static_cast<std::ptrdiff_t>(taking.size()), calls.calls.end());
  }

  // The backend is declared last because it uses the members above it. It is therefore destroyed
  // first, while the fake calls that receive its release and close still exist.
  fake::DeviceCalls calls;
  DeviceChoice nextChoice;
  std::vector<std::uint16_t> chosenBases;
  // A recorded stop lets the backend carry on, so tests can check that later accesses reach no
  // port.
  std::vector<std::string> stops;
  ppdev::ParportBackend backend;
};

using ParportBackendTest = BackendFixture;

TEST_F(ParportBackendTest, MapsEachAddressOfThePortToItsRegister) {
  // The fake does not latch writes by default, so the reads below return these values and not the
  // ones written.
  calls.data = 0x33;
  calls.status = 0xC7;
  calls.control = 0x0D;
  backend.Write(0x378, 0x55);
  backend.Write(0x379, 0xAA);  // the status register is read-only
  backend.Write(0x37A, 0x09);
  EXPECT_EQ(backend.Read(0x378), 0x33);
  EXPECT_EQ(backend.Read(0x379), 0xC7);
  EXPECT_EQ(backend.Read(0x37A), 0x0D);
  // Six accesses give five requests, because the write to 0x379 sends none.
  EXPECT_THAT(CallsAfterTaking(),
              ElementsAre("PPWDATA 55", "PPWCONTROL 09", "PPRDATA", "PPRSTATUS", "PPRCONTROL"));
  EXPECT_THAT(stops, IsEmpty());
}

TEST_F(ParportBackendTest, ControlBitsGoToThePortAsTheyAreWritten) {
  // The counter is wider than a byte; a std::uint8_t would wrap from 0xFF to 0 and the loop would
  // never end.
  for (unsigned int value = 0; value <= 0xFF; ++value) {
    backend.Write(0x37A, static_cast<std::uint8_t>(value));
  }
  const std::vector<std::string> written = CallsAfterTaking();
  // This must stop the test on a mismatch, because the loop below indexes 256 entries.
  ASSERT_EQ(written.size(), 256U);
  for (unsigned int value = 0; value <= 0xFF; ++value) {
    EXPECT_EQ(written[value], "PPWCONTROL " + fake::DeviceCalls::HexByte(value));
  }
}

TEST_F(ParportBackendTest, TakesThePortOnceAtTheFirstAccessWhateverItsRegister) {
  EXPECT_THAT(calls.calls, IsEmpty()) << "nothing before the first access";
  // 0x09 is the fake's initial control value, so this read was answered by the device although it
  // was also the access that took the port.
  EXPECT_EQ(backend.Read(0x37A), 0x09);
  backend.Write(0x378, 0x01);
  backend.Write(0x37A, 0x04);
  // The first access was to 0x37A, and the chooser is asked for the base of that port, 0x378.
  EXPECT_THAT(chosenBases, ElementsAre(0x378));
  EXPECT_THAT(CallsAfterTaking(), ElementsAre("PPRCONTROL", "PPWDATA 01", "PPWCONTROL 04"));
}

TEST_F(ParportBackendTest, PreparingTakesThePortAndTouchesNoRegister) {
  backend.Prepare(0x378);
  // An empty result without a failure means that the four calls that take the port were made and
  // nothing followed them.
  EXPECT_THAT(CallsAfterTaking(), IsEmpty());
  backend.Write(0x378, 0x01);
  EXPECT_THAT(CallsAfterTaking(), ElementsAre("PPWDATA 01"));
  EXPECT_THAT(chosenBases, ElementsAre(0x378)) << "taken once";
  EXPECT_THAT(stops, IsEmpty());
}

// Fixtures are built without arguments, so the other base needs a class of its own.
class CardBackendTest : public BackendFixture {
 protected:
  CardBackendTest() : BackendFixture(0xD010) {}
};

TEST_F(CardBackendTest, APortAtALargeBaseWorksTheSame) {
  backend.Write(0xD012, 0x0C);
  backend.Write(0xD010, 0xFF);
  EXPECT_THAT(chosenBases, ElementsAre(0xD010));
  EXPECT_THAT(CallsAfterTaking(), ElementsAre("PPWCONTROL 0C", "PPWDATA FF"));
}

TEST_F(ParportBackendTest, AnAccessToAnotherPortStopsTheRunAndNothingMoreReachesAPort) {
  backend.Write(0x378, 0x01);
  // 0x27A lies at base 0x278, not at the 0x378 already taken.
  backend.Write(0x27A, 0x04);
  // Once stopped, the backend drops accesses to its own port too, and reads give 0xFF without a
  // request.
  backend.Write(0x378, 0x02);
  EXPECT_EQ(backend.Read(0x379), 0xFF);
  EXPECT_THAT(CallsAfterTaking(), ElementsAre("PPWDATA 01"));
  EXPECT_THAT(chosenBases, ElementsAre(0x378));
  EXPECT_THAT(stops, ElementsAre(ppdev::OtherPortMessage(0x27A, "/dev/parport0", 0x378)));
}

// 0x37B is 0x378 + 3, past the control register. The run stops before the port is opened, and the
// valid write after it opens nothing either.
TEST_F(ParportBackendTest, TheFourthAddressOfAPortIsNoRegister) {
  backend.Write(0x37B, 0x01);
  backend.Write(0x378, 0x01);
  EXPECT_THAT(calls.calls, IsEmpty());
  EXPECT_THAT(stops, ElementsAre(ppdev::NoRegisterMessage(0x37B)));
}

TEST_F(ParportBackendTest, NoDeviceStopsTheRunBeforeAnythingIsOpened) {
  nextChoice.outcome = DeviceChoice::Outcome::NoPortAtBase;
  nextChoice.device.clear();
  nextChoice.listed.clear();
  backend.Write(0x378, 0x00);
  EXPECT_EQ(backend.Read(0x379), 0xFF);
  EXPECT_THAT(calls.calls, IsEmpty());
  DeviceChoice expected = nextChoice;
  // The chooser sets the base on its copy, so the expected choice needs it as well.
  expected.base = 0x378;
  EXPECT_THAT(stops, ElementsAre(ppdev::NoDeviceMessage(expected)));
}

TEST_F(ParportBackendTest, ABadSettingStopsTheRunBeforeAnythingIsOpened) {
  nextChoice.outcome = DeviceChoice::Outcome::BadSetting;
  nextChoice.setting = "parport1";
  nextChoice.device.clear();
  backend.Write(0x378, 0x00);
  EXPECT_THAT(calls.calls, IsEmpty());
  DeviceChoice expected = nextChoice;
  expected.base = 0x378;
  EXPECT_THAT(stops, ElementsAre(ppdev::NoDeviceMessage(expected)));
}

TEST_F(ParportBackendTest, APortThatCannotBeTakenStopsTheRunOnceWithoutRetrying) {
  calls.failingCall = "PPCLAIM";
  calls.failingError = ENXIO;
  backend.Write(0x378, 0x00);
  backend.Write(0x379, 0x00);
  EXPECT_EQ(backend.Read(0x379), 0xFF);
  // One open for three accesses shows that there is no retry. No PPRELEASE appears, because the
  // claim was never granted.
  EXPECT_THAT(calls.calls, ElementsAre("open /dev/parport0", "PPEXCL", "PPCLAIM", "close"));
  DeviceChoice expected = nextChoice;
  expected.base = 0x378;
  EXPECT_THAT(stops,
              ElementsAre(ppdev::OpenFailureMessage(expected, {ppdev::OpenStep::Claim, ENXIO, 0})));
}

TEST_F(ParportBackendTest, AFailedAccessStopsTheRun) {
  backend.Write(0x378, 0x01);
  // The failure is set after the first write, so the port is already taken and only the control
  // write fails.
  calls.failingCall = "PPWCONTROL";
  calls.failingError = EIO;
  backend.Write(0x37A, 0x04);
  backend.Write(0x378, 0x02);
  // The fake records a call before failing it, so the refused PPWCONTROL is listed, while the
  // write after it is not.
  EXPECT_THAT(CallsAfterTaking(), ElementsAre("PPWDATA 01", "PPWCONTROL 04"));
  EXPECT_THAT(stops, ElementsAre(ppdev::AccessFailureMessage(
                         "/dev/parport0", ppdev::Register::Control, ppdev::Access::Write, EIO)));
}

TEST_F(ParportBackendTest, AFailedReadStopsTheRunAndReadsAsAnUndrivenBus) {
  backend.Write(0x378, 0x01);
  calls.failingCall = "PPRSTATUS";
  calls.failingError = EIO;
  // The fake leaves the byte alone when a request fails, so the 0xFF comes from the backend.
  EXPECT_EQ(backend.Read(0x379), 0xFF);
  EXPECT_THAT(stops, ElementsAre(ppdev::AccessFailureMessage(
                         "/dev/parport0", ppdev::Register::Status, ppdev::Access::Read, EIO)));
}

TEST(ParportBackend, GivesThePortBackWhenDestroyed) {
  // Declared outside the inner block, the fake outlives the backend and can be inspected after its
  // destruction.
  fake::DeviceCalls calls;
  {
    ppdev::ParportBackend backend(
        calls,
        [](std::uint16_t base) {
          DeviceChoice choice;
          choice.outcome = DeviceChoice::Outcome::ListedAtBase;
          choice.base = base;
          choice.device = "/dev/parport0";
          return choice;
        },
        [](const std::string& message) { ADD_FAILURE() << message; });
    backend.Write(0x378, 0x00);
  }
  EXPECT_THAT(calls.calls, ElementsAre("open /dev/parport0", "PPEXCL", "PPCLAIM", "PPDATADIR 0",
                                       "PPWDATA 00", "PPRELEASE", "close"));
  EXPECT_THAT(calls.openDescriptors, IsEmpty());
}

}  // namespace
