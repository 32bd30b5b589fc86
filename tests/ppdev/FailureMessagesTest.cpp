// SPDX-License-Identifier: MIT
//
// The line a user reads when the port cannot be reached: its cause, read from
// the errno of the step that failed, and what it tells them to do.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "portio/ppdev/FailureMessages.h"

namespace {

using ppdev::DeviceChoice;
using ppdev::FailureCause;
using ppdev::OpenStep;

// The cause depends on both inputs, since one errno can mean different things at different steps.
struct CauseCase {
  OpenStep step;
  int error;
  FailureCause cause;
};

// The step decides how an errno reads. ENXIO from Open means there is no device, while from Claim
// it means the port is busy. EINVAL from Open falls to Other, while from Exclusive or
// DataDirection it marks a device that is no parallel port. A change to the mapping for one step
// must therefore leave the rows of the other steps alone.
TEST(ClassifyFailure, ReadsTheCauseFromTheStepAndTheErrno) {
  // Each step also has rows that fix its boundaries: EIO from Claim or DataDirection stays Other,
  // so that a hardware error is not reported as a wrong device.
  const CauseCase cases[] = {
      {OpenStep::Open, ENOENT, FailureCause::NoDevice},
      {OpenStep::Open, ENODEV, FailureCause::NoDevice},
      {OpenStep::Open, ENOTDIR, FailureCause::NoDevice},
      {OpenStep::Open, ENXIO, FailureCause::NoDevice},  // no driver behind the file
      {OpenStep::Open, EACCES, FailureCause::PermissionDenied},
      {OpenStep::Open, EPERM, FailureCause::PermissionDenied},
      {OpenStep::Open, EBUSY, FailureCause::Busy},
      {OpenStep::Open, EISDIR, FailureCause::NotAParallelPort},
      {OpenStep::Open, EINVAL, FailureCause::Other},
      {OpenStep::Open, ELOOP, FailureCause::Other},
      {OpenStep::Exclusive, ENOTTY, FailureCause::NotAParallelPort},
      {OpenStep::Exclusive, EINVAL, FailureCause::NotAParallelPort},
      {OpenStep::Claim, ENXIO, FailureCause::Busy},  // exclusive access refused
      {OpenStep::Claim, EBUSY, FailureCause::Busy},
      {OpenStep::Claim, EAGAIN, FailureCause::Busy},
      {OpenStep::Claim, ENOTTY, FailureCause::NotAParallelPort},
      {OpenStep::Claim, EIO, FailureCause::Other},
      {OpenStep::DataDirection, EINVAL, FailureCause::NotAParallelPort},
      {OpenStep::DataDirection, EIO, FailureCause::Other},
  };
  for (const CauseCase& c : cases) {
    // The rows carry no name, so the step's number and the errno are printed to tell which row
    // failed.
    EXPECT_EQ(ppdev::ClassifyFailure(c.step, c.error), c.cause)
        << "step " << static_cast<int>(c.step) << ", errno " << c.error;
  }
}

// The port the kernel lists at 0x378, as /dev/parport0.
DeviceChoice Listed(const char* device) {
  // The setting is left as constructed, because this device was found through the kernel's list
  // and not named by the user.
  DeviceChoice choice;
  // This outcome makes the message describe the device as "(the port at 0x378)", where a named
  // device gets "(QUORVIN_PARPORT=...)" instead.
  choice.outcome = DeviceChoice::Outcome::ListedAtBase;
  choice.base = 0x378;
  choice.device = device;
  // The list holds port 0 whatever device is passed. The "data lines" row passes /dev/parport1,
  // and its text takes the path from the device and 0x378 from the base.
  choice.listed = {{0, 0x378}};
  return choice;
}

// The setting is what the user wrote and the device is the path to open. They differ when the
// setting is a bare number, as with "3" and "/dev/parport3", and the message shows both. Without a
// third argument the kernel lists no port.
DeviceChoice Named(const char* setting, const char* device,
                   std::vector<ppdev::ListedPort> listed = {}) {
  DeviceChoice choice;
  choice.outcome = DeviceChoice::Outcome::NamedBySetting;
  // The expected texts for a named device show the setting in place of this base; where 0x378
  // appears in them, it comes from the list.
  choice.base = 0x378;
  choice.setting = setting;
  choice.device = device;
  choice.listed = std::move(listed);
  return choice;
}

// A row joins how the device was chosen with how opening it failed, because the advice depends on
// both.
struct OpenMessageCase {
  const char* name;
  DeviceChoice choice;
  // Rows that fail at Claim give a third value, the device's port number. The other rows leave it
  // at its default, since their advice does not use it.
  ppdev::OpenFailure failure;
  // The whole line is compared, so a change to the wording, the spacing or the order of its parts
  // must be made here too.
  std::string message;
};

// ENXIO from Claim has three readings, settled by looking up the device's port number in the list.
// With ports 0 and 1 listed, number 1 is found, so another driver or program holds the port.
// Number 2 is not found, so the kernel lacks it and the message offers the listed ports. With an
// empty list, number 0 is not found either, and the advice is to load parport_pc.
TEST(OpenFailureMessage, NamesTheDeviceTheCauseAndWhatToDo) {
  const std::string prefix = "io (parallel port): ";
  // The same ENOENT gives different advice by outcome. A port the kernel lists already has its
  // low-level driver, so only ppdev is missing; a named device may lack both modules, or the
  // setting may be wrong. The text after the colon is the system's own description of the errno.
  const OpenMessageCase cases[] = {
      {"device file missing",
       Listed("/dev/parport0"),
       {OpenStep::Open, ENOENT},
       prefix + "cannot open /dev/parport0 (the port at 0x378): No such file or directory; "
                "load the ppdev module (sudo modprobe ppdev)"},
      {"named device missing",
       Named("3", "/dev/parport3"),
       {OpenStep::Open, ENOENT},
       prefix + "cannot open /dev/parport3 (QUORVIN_PARPORT=3): No such file or directory; "
                "check QUORVIN_PARPORT, and load the parport_pc and ppdev modules "
                "(sudo modprobe -a parport_pc ppdev)"},
      {"permission",
       Listed("/dev/parport0"),
       {OpenStep::Open, EACCES},
       prefix + "cannot open /dev/parport0 (the port at 0x378): Permission denied; "
                "add your user to the lp group (sudo usermod -aG lp $USER, then log in again) "
                "or allow the device with a udev rule"},
      {"held by lp",
       Listed("/dev/parport0"),
       {OpenStep::Claim, ENXIO, 0},
       prefix + "cannot claim /dev/parport0 (the port at 0x378): No such device or address; "
                "another driver such as lp holds the port (sudo rmmod lp), "
                "or another program is using it"},
      {"named device held by lp",
       Named("/dev/parport1", "/dev/parport1", {{0, 0x378}, {1, 0xD010}}),
       {OpenStep::Claim, ENXIO, 1},
       prefix + "cannot claim /dev/parport1 (QUORVIN_PARPORT=/dev/parport1): No such device or "
                "address; another driver such as lp holds the port (sudo rmmod lp), "
                "or another program is using it"},
      // A device node made by hand for a port the kernel does not have: the
      // same errno, told apart by the device's number.
      {"named device of a port the kernel lacks",
       Named("/tmp/parport2", "/tmp/parport2", {{0, 0x378}, {1, 0xD010}}),
       {OpenStep::Claim, ENXIO, 2},
       prefix + "cannot claim /tmp/parport2 (QUORVIN_PARPORT=/tmp/parport2): No such device or "
                "address; the device is parallel port 2, which the kernel does not have: name a "
                "port it lists with QUORVIN_PARPORT (/dev/parport0 at 0x378, /dev/parport1 at "
                "0xD010)"},
      {"named device while the kernel lists no port",
       Named("/tmp/parport0", "/tmp/parport0"),
       {OpenStep::Claim, ENXIO, 0},
       prefix + "cannot claim /tmp/parport0 (QUORVIN_PARPORT=/tmp/parport0): No such device or "
                "address; the device is parallel port 0, which the kernel does not have, and it "
                "lists none: load the parport_pc module (sudo modprobe parport_pc)"},
      {"not a parallel port",
       Named("/dev/null", "/dev/null"),
       {OpenStep::Exclusive, ENOTTY},
       prefix + "cannot ask for exclusive access to /dev/null (QUORVIN_PARPORT=/dev/null): "
                "Inappropriate ioctl for device; it is not a parallel port device: "
                "name one such as /dev/parport0 with QUORVIN_PARPORT"},
      {"named path with control bytes",
       Named("/dev/par\nport\x1b", "/dev/par\nport\x1b"),
       {OpenStep::Open, ENOENT},
       prefix + "cannot open /dev/par\\nport\\x1b (QUORVIN_PARPORT=/dev/par\\nport\\x1b): "
                "No such file or directory; check QUORVIN_PARPORT, and load the parport_pc and "
                "ppdev modules (sudo modprobe -a parport_pc ppdev)"},
      {"data lines",
       Listed("/dev/parport1"),
       {OpenStep::DataDirection, EIO},
       prefix + "cannot drive the data lines of /dev/parport1 (the port at 0x378): "
                "Input/output error; check the device and its driver "
                "(the parport_pc and ppdev modules)"},
  };
  for (const OpenMessageCase& c : cases) {
    // The row's name is printed on a mismatch, because several rows share a step and an errno.
    EXPECT_EQ(ppdev::OpenFailureMessage(c.choice, c.failure), c.message) << c.name;
  }
}

// Builds a choice that ended without a device, so the device stays as constructed. The setting is
// empty except in the BadSetting rows, whose message quotes it.
DeviceChoice NotFound(DeviceChoice::Outcome outcome, std::vector<ppdev::ListedPort> listed,
                      const char* setting) {
  DeviceChoice choice;
  choice.outcome = outcome;
  choice.base = 0x378;
  choice.listed = std::move(listed);
  choice.setting = setting;
  return choice;
}

// Takes and returns the choice by value, so that it can wrap NotFound inside a row of the table.
DeviceChoice WithUsbPrinters(DeviceChoice choice, std::vector<std::string> printers) {
  choice.usbPrinters = std::move(printers);
  return choice;
}

// There is no failure field here, because without a device nothing was opened and no errno exists.
struct NoDeviceCase {
  const char* name;
  DeviceChoice choice;
  std::string message;
};

// The outcome picks the text first, then the list, then the USB printers. Ports 1 at 0xD010 and 2
// at 0x278 are written out in list order, and the first of them becomes the example setting,
// /dev/parport1. A bad setting is quoted with its newline written as \n and the byte 0x1B as \x1b,
// while the printable "[2J" after it stays as it is.
TEST(NoDeviceMessage, SaysWhatToLoadOrWhichDeviceToName) {
  const std::string prefix = "io (parallel port): ";
  // With USB printers present the advice to load the modules remains, but it is tied to a port on
  // the main board or a card, since loading them would not make the USB cable usable.
  const NoDeviceCase cases[] = {
      {"no port listed", NotFound(DeviceChoice::Outcome::NoPortAtBase, {}, ""),
       prefix + "no parallel port at 0x378, and the kernel lists none; "
                "load the parport_pc and ppdev modules (sudo modprobe -a parport_pc ppdev), "
                "or name the port's device with QUORVIN_PARPORT=/dev/parportN"},
      {"no port listed, a USB printer cable plugged in",
       WithUsbPrinters(NotFound(DeviceChoice::Outcome::NoPortAtBase, {}, ""),
                       {"/dev/usb/lp0", "/dev/usb/lp1"}),
       prefix + "no parallel port at 0x378, and the kernel lists none; a USB printer cable "
                "(/dev/usb/lp0, /dev/usb/lp1) has no port registers and cannot drive the "
                "programmer, which needs a port on the main board or on a PCI or PCIe card: "
                "for such a port load the parport_pc and ppdev modules "
                "(sudo modprobe -a parport_pc ppdev), or name its device with "
                "QUORVIN_PARPORT=/dev/parportN"},
      {"ports at other bases",
       NotFound(DeviceChoice::Outcome::NoPortAtBase, {{1, 0xD010}, {2, 0x278}}, ""),
       prefix + "no parallel port at 0x378; the kernel lists "
                "/dev/parport1 at 0xD010, /dev/parport2 at 0x278: if the programmer is on one "
                "of these, name its device with QUORVIN_PARPORT "
                "(for example QUORVIN_PARPORT=/dev/parport1)"},
      {"bad setting", NotFound(DeviceChoice::Outcome::BadSetting, {}, "parport1"),
       prefix + "QUORVIN_PARPORT=\"parport1\" names no device; give a device path "
                "such as /dev/parport1 or a port number from 0 to 15"},
      // Escaped, so that the message stays one line.
      {"bad setting with control bytes",
       NotFound(DeviceChoice::Outcome::BadSetting, {}, "1\n\x1b[2J"),
       prefix + "QUORVIN_PARPORT=\"1\\n\\x1b[2J\" names no device; give a device "
                "path such as /dev/parport1 or a port number from 0 to 15"},
  };
  for (const NoDeviceCase& c : cases) {
    EXPECT_EQ(ppdev::NoDeviceMessage(c.choice), c.message) << c.name;
  }
}

// The errno is not part of a row, because the test passes EIO for each of them.
struct AccessCase {
  const char* device;
  ppdev::Register which;
  ppdev::Access access;
  std::string message;
};

// The access picks the verb and the register picks the noun. The device path goes through the same
// escaping as in the other messages, as the last row shows.
TEST(AccessMessages, NameThePortTheRegisterAndTheWayOfTheAccess) {
  const std::string prefix = "io (parallel port): ";
  const AccessCase cases[] = {
      {"/dev/parport0", ppdev::Register::Control, ppdev::Access::Write,
       prefix + "cannot write the control register of /dev/parport0: "
                "Input/output error; the run stops here"},
      {"/dev/parport0", ppdev::Register::Status, ppdev::Access::Read,
       prefix + "cannot read the status register of /dev/parport0: "
                "Input/output error; the run stops here"},
      {"/dev/par\nport", ppdev::Register::Data, ppdev::Access::Write,
       prefix + "cannot write the data register of /dev/par\\nport: "
                "Input/output error; the run stops here"},
  };
  for (const AccessCase& c : cases) {
    // The expected message serves as the label, since the rows have no name.
    EXPECT_EQ(ppdev::AccessFailureMessage(c.device, c.which, c.access, EIO), c.message)
        << c.message;
  }
}

TEST(AccessMessages, NameThePortTakenOrThePortsRegisters) {
  // Address 0x27A is the third register of the port at 0x278, so the message names that base
  // beside the address. The user then sees which port was asked for and which one is held.
  EXPECT_EQ(ppdev::OtherPortMessage(0x27A, "/dev/parport0", 0x378),
            "io (parallel port): port 0x27A is on the parallel port at 0x278, but this process "
            "drives the one at 0x378 (/dev/parport0); one process drives one port");
  // The escape \x1b ends before the "p", which is no hexadecimal digit, so the path holds one
  // control byte there.
  EXPECT_EQ(ppdev::OtherPortMessage(0x27A, "/dev/par\x1bport", 0x378),
            "io (parallel port): port 0x27A is on the parallel port at 0x278, but this process "
            "drives the one at 0x378 (/dev/par\\x1bport); one process drives one port");
  // 0xD013 is 0xD010 + 3, one past the control register. The message lists the three valid
  // addresses, worked out from the base.
  EXPECT_EQ(ppdev::NoRegisterMessage(0xD013),
            "io (parallel port): port 0xD013 is no register of a standard parallel port "
            "(the port at 0xD010 has data at 0xD010, status at 0xD011 and control at 0xD012)");
}

}  // namespace
