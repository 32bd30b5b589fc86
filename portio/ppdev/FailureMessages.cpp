// SPDX-License-Identifier: MIT

#include "portio/ppdev/FailureMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/Escaped.h"

namespace ppdev {

namespace {

// Turns a failed device choice, open or register access into one line that says what went wrong
// and, for choices and opens, what to do. For a failed open, the step and errno are first checked
// against the listed ports, then sorted into a cause that selects the advice. The ports and
// printers gathered in DeviceChoice decide which remedy is offered, so the texts depend on how
// that choice was filled in. Settings and device names go through the text helpers before they are
// put in a message.
constexpr const char* kPrefix = "io (parallel port): ";

std::string Hex(std::uint16_t value) {
  // The longest result, "0xFFFF", takes 7 bytes with its terminator.
  char text[8];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned int>(value));
  return text;
}

// Tells the user where the device name came from: their own setting, or the search for the port at
// the base.
std::string Origin(const DeviceChoice& choice) {
  if (choice.outcome == DeviceChoice::Outcome::NamedBySetting) {
    // Unquoted, so that an ordinary path reads as the user typed it.
    return std::string("(") + kDeviceSetting + "=" + text::EscapedValue(choice.setting) + ")";
  }
  return "(the port at " + Hex(choice.base) + ")";
}

// "/dev/parport0 at 0x378, /dev/parport1 at 0xD010".
std::string DescribePorts(const std::vector<ListedPort>& listed) {
  std::string ports;
  for (const ListedPort& port : listed) {
    ports += (ports.empty() ? "" : ", ") + PortDevicePath(port.number) + " at " + Hex(port.base);
  }
  return ports;
}

// "/dev/usb/lp0, /dev/usb/lp1".
std::string DescribeDevices(const std::vector<std::string>& devices) {
  std::string text;
  for (const std::string& device : devices) {
    text += (text.empty() ? "" : ", ") + text::EscapedValue(device);
  }
  return text;
}

// ppdev answers a claim with ENXIO both when another driver holds the port
// and when the kernel has no port of the device's number, as with a device
// node made by hand.
bool ClaimsAMissingPort(const DeviceChoice& choice, const OpenFailure& failure) {
  // Without a port number there is nothing to look up in the list, so a negative one leaves the
  // failure to the ordinary advice.
  if (failure.step != OpenStep::Claim || failure.error != ENXIO || failure.portNumber < 0) {
    return false;
  }
  for (const ListedPort& port : choice.listed) {
    // The kernel has this port, so ENXIO means that another driver holds it.
    if (port.number == failure.portNumber) {
      return false;
    }
  }
  return true;
}

// With port 5 asked for and only port 0 listed, the advice is to name "/dev/parport0 at 0x378".
// With nothing listed there is no port to name, so it is to load the low-level driver instead.
std::string MissingPortAdvice(const DeviceChoice& choice, int portNumber) {
  const std::string start = "the device is parallel port " + std::to_string(portNumber) +
                            ", which the kernel does not have";
  if (choice.listed.empty()) {
    return start + ", and it lists none: load the parport_pc module (sudo modprobe parport_pc)";
  }
  return start + ": name a port it lists with " + kDeviceSetting + " (" +
         DescribePorts(choice.listed) + ")";
}

// Each text ends in a space because the device name follows it directly. The last return serves a
// value outside the enumeration.
const char* Action(OpenStep step) {
  switch (step) {
    case OpenStep::Open:
      return "cannot open ";
    case OpenStep::Exclusive:
      return "cannot ask for exclusive access to ";
    case OpenStep::Claim:
      return "cannot claim ";
    case OpenStep::DataDirection:
      return "cannot drive the data lines of ";
  }
  return "cannot use ";
}

std::string Advice(FailureCause cause, const DeviceChoice& choice) {
  // A named device may be a mistyped path or a port without its driver, so its advice covers the
  // setting and both modules.
  const bool named = choice.outcome == DeviceChoice::Outcome::NamedBySetting;
  switch (cause) {
    case FailureCause::NoDevice:
      // A port the kernel lists has its low-level driver; only the device
      // files of ppdev can be missing.
      return named ? std::string("check ") + kDeviceSetting +
                         ", and load the parport_pc and ppdev modules "
                         "(sudo modprobe -a parport_pc ppdev)"
                   : std::string("load the ppdev module (sudo modprobe ppdev)");
    case FailureCause::PermissionDenied:
      return "add your user to the lp group (sudo usermod -aG lp $USER, then log in again) "
             "or allow the device with a udev rule";
    case FailureCause::Busy:
      return "another driver such as lp holds the port (sudo rmmod lp), "
             "or another program is using it";
    case FailureCause::NotAParallelPort:
      return std::string("it is not a parallel port device: name one such as /dev/parport0 with ") +
             kDeviceSetting;
    case FailureCause::Other:
      // Leaves the switch for the general advice below.
      break;
  }
  return "check the device and its driver (the parport_pc and ppdev modules)";
}

}  // namespace

// The same errno can mean different things at different steps: for ENXIO and EINVAL the step
// decides the cause, for the others the number alone does.
FailureCause ClassifyFailure(OpenStep step, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return FailureCause::PermissionDenied;
    case EBUSY:
    case EAGAIN:
      return FailureCause::Busy;
    // ENOTTY is the answer of a file that does not know the request, EISDIR that of a directory
    // opened for writing.
    case ENOTTY:
    case EISDIR:
      return FailureCause::NotAParallelPort;
    // ENOTDIR belongs here because part of the path is not a directory, so the path leads to no
    // device.
    case ENOENT:
    case ENODEV:
    case ENOTDIR:
      return FailureCause::NoDevice;
    case ENXIO:
      // Opening: no driver behind the device file. Claiming: the kernel would
      // not register us exclusively because someone else has the port.
      return step == OpenStep::Open ? FailureCause::NoDevice : FailureCause::Busy;
    case EINVAL:
      // A device without the parallel port requests may answer EINVAL.
      return step == OpenStep::Open ? FailureCause::Other : FailureCause::NotAParallelPort;
    default:
      return FailureCause::Other;
  }
}

std::string NoDeviceMessage(const DeviceChoice& choice) {
  // Handled first: ChooseDevice returns on a bad setting before it lists any ports, so an empty
  // list would wrongly read as a kernel without ports.
  if (choice.outcome == DeviceChoice::Outcome::BadSetting) {
    return std::string(kPrefix) + kDeviceSetting + "=" + text::QuotedValue(choice.setting) +
           " names no device; give a device path such as /dev/parport1 or a port number "
           "from 0 to " +
           std::to_string(kLastPortNumber);
  }
  const std::string start = std::string(kPrefix) + "no parallel port at " + Hex(choice.base);
  // ChooseDevice looks for USB printers only when no port is listed. This case must come before
  // the plain empty list below, which would hide it.
  if (choice.listed.empty() && !choice.usbPrinters.empty()) {
    // The modules can never list a USB printer cable: it has no port
    // registers, it only passes print jobs on.
    return start + ", and the kernel lists none; a USB printer cable (" +
           DescribeDevices(choice.usbPrinters) +
           ") has no port registers and cannot drive the programmer, which needs a port on "
           "the main board or on a PCI or PCIe card: for such a port load the parport_pc and "
           "ppdev modules (sudo modprobe -a parport_pc ppdev), or name its device with " +
           kDeviceSetting + "=/dev/parportN";
  }
  if (choice.listed.empty()) {
    return start +
           ", and the kernel lists none; load the parport_pc and ppdev modules "
           "(sudo modprobe -a parport_pc ppdev), or name the port's device with " +
           kDeviceSetting + "=/dev/parportN";
  }
  // The list has at least one port here, since the empty cases have returned; front() depends on
  // that. With port 0 listed, the example ends in "=/dev/parport0".
  return start + "; the kernel lists " + DescribePorts(choice.listed) +
         ": if the programmer is on one of these, name its device with " + kDeviceSetting +
         " (for example " + kDeviceSetting + "=" + PortDevicePath(choice.listed.front().number) +
         ")";
}

std::string OpenFailureMessage(const DeviceChoice& choice, const OpenFailure& failure) {
  // The missing port is tested before the cause, because ClassifyFailure turns ENXIO from a claim
  // into Busy, and the user would be told to remove a driver that is not the trouble.
  const std::string advice = ClaimsAMissingPort(choice, failure)
                                 ? MissingPortAdvice(choice, failure.portNumber)
                                 : Advice(ClassifyFailure(failure.step, failure.error), choice);
  // EACCES on opening port 0 gives "cannot open /dev/parport0 (the port at 0x378): Permission
  // denied; add your user to the lp group" and so on.
  return std::string(kPrefix) + Action(failure.step) + text::EscapedValue(choice.device) + " " +
         Origin(choice) + ": " + std::strerror(failure.error) + "; " + advice;
}

// Carries no advice: the device was already opened, so the message names the register, the
// direction and the system's reason.
std::string AccessFailureMessage(const std::string& device, Register which, Access access,
                                 int error) {
  return std::string(kPrefix) + "cannot " + (access == Access::Write ? "write" : "read") + " the " +
         RegisterName(which) + " register of " + text::EscapedValue(device) + ": " +
         std::strerror(error) + "; the run stops here";
}

std::string OtherPortMessage(std::uint16_t port, const std::string& device,
                             std::uint16_t openBase) {
  // Names the base of the port that was asked for beside the open one, so that the user sees which
  // two ports are mixed.
  return std::string(kPrefix) + "port " + Hex(port) + " is on the parallel port at " +
         Hex(LocatePort(port).base) + ", but this process drives the one at " + Hex(openBase) +
         " (" + text::EscapedValue(device) + "); one process drives one port";
}

std::string NoRegisterMessage(std::uint16_t port) {
  const std::uint16_t base = LocatePort(port).base;
  // The sums are computed as int, so they are cast back to the 16 bits Hex takes. For base 0x378
  // the message names 0x378, 0x379 and 0x37A.
  return std::string(kPrefix) + "port " + Hex(port) +
         " is no register of a standard parallel port (the port at " + Hex(base) + " has data at " +
         Hex(base) + ", status at " + Hex(static_cast<std::uint16_t>(base + 1)) +
         " and control at " + Hex(static_cast<std::uint16_t>(base + 2)) + ")";
}

}  // namespace ppdev
