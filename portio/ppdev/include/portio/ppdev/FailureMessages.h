// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "portio/ppdev/DeviceLookup.h"
#include "portio/ppdev/ParportDevice.h"
#include "portio/ppdev/ParportRegisters.h"

// The one line the library writes to standard error before it ends a run: it
// names the device and the cause and says what to do. A value or a path taken
// from the setting is shown escaped, so that no byte of it can break the line.
// Pure functions of what went wrong, so that every message can be checked
// without hardware.

namespace ppdev {

/// What an errno at one step of taking the port means to the user.
enum class FailureCause {
  NoDevice,          ///< the device or its driver is missing
  PermissionDenied,  ///< the user may not open the device
  Busy,              ///< another driver or program holds the port
  NotAParallelPort,  ///< the device is something else
  Other,
};

FailureCause ClassifyFailure(OpenStep step, int error);

/// For a choice that found no device: BadSetting or NoPortAtBase.
std::string NoDeviceMessage(const DeviceChoice& choice);

/// For a device that was chosen but could not be taken.
std::string OpenFailureMessage(const DeviceChoice& choice, const OpenFailure& failure);

/// Which way a failed register access went.
enum class Access { Write, Read };

/// For a register access that failed on a port already taken.
std::string AccessFailureMessage(const std::string& device, Register which, Access access,
                                 int error);

/// For an access to another parallel port than the one this process took.
std::string OtherPortMessage(std::uint16_t port, const std::string& device, std::uint16_t openBase);

/// For an access at offset 3 from a base, where a standard port has no register.
std::string NoRegisterMessage(std::uint16_t port);

}  // namespace ppdev
