// SPDX-License-Identifier: MIT
//
// Taking a parallel port: the order of the kernel requests, and that every
// failure gives back what was taken before it.

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cerrno>
#include <filesystem>

#include "FakeDeviceCalls.h"
#include "NamedCase.h"
#include "portio/ppdev/ParportDevice.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order matters to the kernel: exclusive access has to be asked for before the claim it
// applies to, and the data direction can only be set on a claimed port.
const std::vector<std::string> kTakingThePort = {"open /dev/parport0", "PPEXCL", "PPCLAIM",
                                                 "PPDATADIR 0"};

TEST(ParportDevice, TakesThePortAloneWithTheDataLinesDrivenAndGivesItBackOnDestruction) {
  fake::DeviceCalls calls;
  {
    ppdev::ParportDevice device(calls);
    // Open returns a failure if there was one, so an empty result means success.
    EXPECT_FALSE(device.Open("/dev/parport0"));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(calls.calls, kTakingThePort);
    // Clearing the record leaves only the calls made by the destructor for the check after the
    // block.
    calls.calls.clear();
  }
  EXPECT_THAT(calls.calls, ElementsAre("PPRELEASE", "close"));
  EXPECT_THAT(calls.openDescriptors, IsEmpty());
}

// A second close of the same number could hit a descriptor opened in the meantime, so closing an
// already closed device must make no calls.
TEST(ParportDevice, CloseGivesThePortBackOnceOnly) {
  fake::DeviceCalls calls;
  ppdev::ParportDevice device(calls);
  ASSERT_FALSE(device.Open("/dev/parport0"));
  calls.calls.clear();
  device.Close();
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_THAT(calls.calls, ElementsAre("PPRELEASE", "close"));
}

TEST(ParportDevice, RegistersAreReachedThroughTheirOwnRequests) {
  fake::DeviceCalls calls;
  calls.data = 0x5A;
  calls.status = 0xC7;
  calls.control = 0x0D;
  ppdev::ParportDevice device(calls);
  ASSERT_FALSE(device.Open("/dev/parport0"));
  calls.calls.clear();

  // The starting zeros differ from the fake's three values, so a match below proves that each read
  // filled in its argument.
  std::uint8_t data = 0;
  std::uint8_t status = 0;
  std::uint8_t control = 0;
  EXPECT_EQ(device.WriteData(0xA5), 0);
  EXPECT_EQ(device.WriteControl(0x04), 0);
  EXPECT_EQ(device.ReadData(data), 0);
  EXPECT_EQ(device.ReadStatus(status), 0);
  EXPECT_EQ(device.ReadControl(control), 0);
  EXPECT_THAT(calls.calls,
              ElementsAre("PPWDATA A5", "PPWCONTROL 04", "PPRDATA", "PPRSTATUS", "PPRCONTROL"));
  EXPECT_EQ(data, 0x5A);
  EXPECT_EQ(status, 0xC7);
  EXPECT_EQ(control, 0x0D);

  calls.failingCall = "PPRSTATUS";
  calls.failingError = EIO;
  // Register accesses return 0 or the errno of the failed request, handed on unchanged.
  EXPECT_EQ(device.ReadStatus(status), EIO);
}

// The first value of each row fills the NamedCase base, and the suite takes the names of its tests
// from there.
struct FailedStep : testing_support::NamedCase {
  const char* failingCall;
  int error;
  ppdev::OpenStep step;
  std::vector<std::string> calls;  ///< every call, giving back included
};

class ParportDeviceFailing : public ::testing::TestWithParam<FailedStep> {};

// Runs once for each step of Open with that step made to fail. The calls are compared after the
// device is destroyed, so a release or close repeated by the destructor would show up as an extra
// entry.
TEST_P(ParportDeviceFailing, NamesTheStepAndGivesBackWhatItTook) {
  const FailedStep& c = GetParam();
  fake::DeviceCalls calls;
  calls.failingCall = c.failingCall;
  calls.failingError = c.error;
  // 5 differs from both the fake's default of 0 and the -1 that means no number, so a match proves
  // the number was asked of the device.
  calls.portNumber = 5;
  {
    ppdev::ParportDevice device(calls);
    const std::optional<ppdev::OpenFailure> failure = device.Open("/dev/parport0");
    // This must stop the test if there is no failure, because the lines below dereference it.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, c.step);
    EXPECT_EQ(failure->error, c.error);
    // Read before the descriptor is closed; only a refused claim needs it.
    EXPECT_EQ(failure->portNumber, c.step == ppdev::OpenStep::Claim ? 5 : -1);
    EXPECT_FALSE(device.IsOpen());
  }
  // Destruction has nothing left to give back.
  EXPECT_EQ(calls.calls, c.calls);
  EXPECT_THAT(calls.openDescriptors, IsEmpty());
}

// The expected calls show what each step adds to the clean-up. A failed open has nothing to close,
// a failure at PPEXCL or PPCLAIM needs only the close, and a failure at PPDATADIR comes after the
// claim, so PPRELEASE goes before the close.
INSTANTIATE_TEST_SUITE_P(
    Steps, ParportDeviceFailing,
    ::testing::Values(
        FailedStep{"Open", "open", ENOENT, ppdev::OpenStep::Open, {"open /dev/parport0"}},
        FailedStep{"Exclusive",
                   "PPEXCL",
                   ENOTTY,
                   ppdev::OpenStep::Exclusive,
                   {"open /dev/parport0", "PPEXCL", "close"}},
        FailedStep{"Claim",
                   "PPCLAIM",
                   ENXIO,
                   ppdev::OpenStep::Claim,
                   {"open /dev/parport0", "PPEXCL", "PPCLAIM", "close"}},
        FailedStep{
            "DataDirection",
            "PPDATADIR",
            EIO,
            ppdev::OpenStep::DataDirection,
            {"open /dev/parport0", "PPEXCL", "PPCLAIM", "PPDATADIR 0", "PPRELEASE", "close"}}),
    testing_support::CaseName{});

// Listing the folder opens a descriptor of its own, which is counted too. Two results can still be
// compared, since both include it.
std::size_t OpenDescriptorCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST(SystemDeviceCalls, OpenTheDeviceCloseOnExec) {
  ppdev::SystemDeviceCalls calls;
  // Starting from -1 shows that a successful Open sets the error to 0 itself.
  int error = -1;
  const int descriptor = calls.Open("/dev/null", error);
  ASSERT_GE(descriptor, 0);
  EXPECT_EQ(error, 0);
  EXPECT_NE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_ACCMODE, O_RDWR);
  calls.Close(descriptor);

  EXPECT_LT(calls.Open("/nonexistent/parport0", error), 0);
  EXPECT_EQ(error, ENOENT);
}

// In a program that left its standard streams closed, a device opened as
// descriptor 1 would receive everything the program prints.
TEST(SystemDeviceCalls, ThePortNumberIsTheCharacterDevicesMinorNumber) {
  ppdev::SystemDeviceCalls calls;
  int error = 0;
  const int null = calls.Open("/dev/null", error);
  ASSERT_GE(null, 0);
  EXPECT_EQ(calls.PortNumber(null), 3) << "/dev/null is character device 1:3";
  calls.Close(null);

  // A file or a folder is no device of any port.
  const int folder = ::open("/", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // A folder opens without trouble but is not a character device, so there is no minor number to
  // report and -1 is returned.
  EXPECT_EQ(calls.PortNumber(folder), -1);
  ::close(folder);
}

// The statement runs in a child process, so closing the streams does not affect the test runner.
// The system hands out the lowest free descriptor, which would be 0 here, so Open has to place the
// device above 2 and keep close-on-exec set. With no stream left to print to, the result comes
// back as the exit code.
TEST(SystemDeviceCalls, NeverOpenTheDeviceAsAStandardStream) {
  EXPECT_EXIT(
      {
        close(STDIN_FILENO);
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        ppdev::SystemDeviceCalls calls;
        int error = 0;
        const int descriptor = calls.Open("/dev/null", error);
        const bool placed =
            descriptor > STDERR_FILENO && (fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0;
        std::_Exit(placed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// /dev/null opens normally but does not know the parallel port requests, so the first of them, for
// exclusive access, fails with ENOTTY.
TEST(SystemDeviceCalls, ADeviceThatIsNoParallelPortIsRefusedAndClosed) {
  ppdev::SystemDeviceCalls calls;
  const std::size_t before = OpenDescriptorCount();
  {
    ppdev::ParportDevice device(calls);
    const std::optional<ppdev::OpenFailure> failure = device.Open("/dev/null");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->step, ppdev::OpenStep::Exclusive);
    EXPECT_EQ(failure->error, ENOTTY);
    // The count is taken while the device object still exists, so Open itself must have closed the
    // descriptor and not left it to the destructor.
    EXPECT_EQ(OpenDescriptorCount(), before) << "the descriptor was left open";
  }
}

}  // namespace
