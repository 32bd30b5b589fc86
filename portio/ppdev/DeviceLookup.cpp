// SPDX-License-Identifier: MIT

#include "portio/ppdev/DeviceLookup.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "portio/common/SettingValue.h"

namespace ppdev {

namespace {

// Decides which parallel port device stands for an I/O base, from a setting or from the base
// addresses the kernel lists under /proc. ChooseDevice drives the rest: a setting wins outright,
// else the listed ports are searched for the base. The choice it returns also carries what was
// seen on the way, the listed ports and in one case the USB printers, for the failure messages to
// draw on. No device is opened here.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The kernel writes "<base>\t<upper base>\n"; only the first number matters.
std::optional<std::uint16_t> ParseBase(const std::string& text) {
  std::size_t end = 0;
  unsigned long value = 0;
  while (end < text.size() && IsDigit(text[end])) {
    value = value * 10 + static_cast<unsigned long>(text[end] - '0');
    // Tested after each digit, so value is at most 65535 before the next multiplication and cannot
    // overflow however long the text is.
    if (value > 0xFFFF) {
      return std::nullopt;
    }
    ++end;
  }
  // Refuses an empty file and a number that runs into other text, such as "888x"; "888\t1912"
  // stops at the tab and gives 0x378.
  if (end == 0 || (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<std::uint16_t> ReadBase(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseBase(text);
}

}  // namespace

std::vector<ListedPort> ListParallelPorts(const std::filesystem::path& procRoot) {
  const std::filesystem::path ports = procRoot / "sys" / "dev" / "parport";
  std::vector<ListedPort> listed;
  // Numbers may have gaps: one without a readable base is skipped, and the list stays in ascending
  // order.
  for (int number = 0; number <= kLastPortNumber; ++number) {
    const std::optional<std::uint16_t> base =
        ReadBase(ports / ("parport" + std::to_string(number)) / "base-addr");
    if (base) {
      listed.push_back(ListedPort{number, *base});
    }
  }
  return listed;
}

std::string PortDevicePath(int number) { return "/dev/parport" + std::to_string(number); }

std::vector<std::string> ListUsbPrinters(const std::filesystem::path& devRoot) {
  std::vector<std::string> printers;
  std::error_code error;
  // A missing usb directory sets error instead of throwing, and the list is then empty.
  for (std::filesystem::directory_iterator entry(devRoot / "usb", error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.compare(0, 2, "lp") == 0) {
      printers.push_back("/dev/usb/" + name);
    }
  }
  // Directory order is unspecified. The sort is by text, so lp10 comes before lp2.
  std::sort(printers.begin(), printers.end());
  return printers;
}

std::optional<std::string> DeviceNamedBySetting(const std::string& value) {
  // A path is taken as it is, without a look at whether it exists; that shows when it is opened.
  if (!value.empty() && value.front() == '/') {
    return value;
  }
  const std::optional<unsigned int> number =
      portio::ParseSettingNumber(value, static_cast<unsigned int>(kLastPortNumber));
  if (!number) {
    return std::nullopt;
  }
  return PortDevicePath(static_cast<int>(*number));
}

DeviceChoice ChooseDevice(std::uint16_t base, const char* setting,
                          const std::filesystem::path& procRoot,
                          const std::filesystem::path& devRoot) {
  DeviceChoice choice;
  choice.base = base;
  if (portio::SettingIsSet(setting)) {
    choice.setting = setting;
    const std::optional<std::string> named = DeviceNamedBySetting(choice.setting);
    if (!named) {
      choice.outcome = DeviceChoice::Outcome::BadSetting;
      return choice;
    }
    choice.outcome = DeviceChoice::Outcome::NamedBySetting;
    choice.device = *named;
    // The device is already settled; the list lets a failed claim be told apart from a port the
    // kernel does not have.
    choice.listed = ListParallelPorts(procRoot);
    return choice;
  }
  choice.listed = ListParallelPorts(procRoot);
  // The lowest-numbered port wins if two report the same base.
  for (const ListedPort& port : choice.listed) {
    if (port.base == base) {
      choice.outcome = DeviceChoice::Outcome::ListedAtBase;
      choice.device = PortDevicePath(port.number);
      return choice;
    }
  }
  choice.outcome = DeviceChoice::Outcome::NoPortAtBase;
  if (choice.listed.empty()) {
    choice.usbPrinters = ListUsbPrinters(devRoot);
  }
  return choice;
}

}  // namespace ppdev
