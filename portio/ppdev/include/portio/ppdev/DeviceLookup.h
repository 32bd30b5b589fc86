// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ppdev {

/// The library's one setting: the device of the parallel port to use, as a
/// path (/dev/parport1) or a port number (1 for /dev/parport1).
constexpr const char* kDeviceSetting = "QUORVIN_PARPORT";

/// The kernel numbers parallel ports 0 to 15.
constexpr int kLastPortNumber = 15;

/// A parallel port the kernel lists: /dev/parport<number>, at I/O base `base`.
struct ListedPort {
  int number;
  std::uint16_t base;
};

/// The ports listed in <procRoot>/sys/dev/parport/parport<N>/base-addr for N
/// from 0 to 15, by N. The file's first number is the base, in decimal; a
/// port whose file is missing or does not start with a 16-bit number is left
/// out.
std::vector<ListedPort> ListParallelPorts(const std::filesystem::path& procRoot);

/// "/dev/parport<number>".
std::string PortDevicePath(int number);

/// The USB printer devices under <devRoot>/usb (lp0, lp1 ...), by name, each
/// as /dev/usb/<name>: a USB printer cable, which the kernel does not list as
/// a parallel port.
std::vector<std::string> ListUsbPrinters(const std::filesystem::path& devRoot);

/// The device a value of the setting names: an absolute path as it stands, or
/// a number from 0 to 15 (decimal digits, or hexadecimal digits after 0x) as
/// /dev/parport<number>; nothing for any other value.
std::optional<std::string> DeviceNamedBySetting(const std::string& value);

/// Which device to open for the port at a base, and why.
struct DeviceChoice {
  enum class Outcome {
    ListedAtBase,    ///< the kernel lists `device` at `base`
    NamedBySetting,  ///< the setting names `device`
    BadSetting,      ///< the setting's value names no device
    NoPortAtBase,    ///< no setting, and the kernel lists no port at `base`
  };
  Outcome outcome = Outcome::NoPortAtBase;
  std::uint16_t base = 0;
  std::string device;
  std::string setting;             ///< the setting's value, when it is set
  std::vector<ListedPort> listed;  ///< what the kernel lists, unless BadSetting
  /// NoPortAtBase with no port listed: the USB printer devices there are.
  std::vector<std::string> usbPrinters;
};

/// Chooses the device for the port at `base`. `setting` is the setting's
/// value (null or empty when it is not set); when set it decides alone.
/// Otherwise the lowest-numbered port listed at `base` under `procRoot`.
/// Either way the choice keeps what the kernel lists, for the messages; when
/// it lists no port at all, also the USB printers under `devRoot`.
DeviceChoice ChooseDevice(std::uint16_t base, const char* setting,
                          const std::filesystem::path& procRoot,
                          const std::filesystem::path& devRoot);

}  // namespace ppdev
