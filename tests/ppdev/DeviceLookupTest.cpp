// SPDX-License-Identifier: MIT
//
// Finding the device of the port at a base in a /proc and a /dev tree built
// for each test, and the setting that names the device instead.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ProgramRunner.h"
#include "portio/ppdev/DeviceLookup.h"

namespace {

namespace fs = std::filesystem;
using ppdev::DeviceChoice;
using ppdev::ListedPort;

/// A /proc tree holding only the parallel ports a test gives it, and a /dev
/// tree beside it holding only its USB printers.
class FakeProc {
 public:
  /// Writes `text` as the base-addr file of parport<number>.
  void AddPort(int number, const std::string& text) const {
    const fs::path folder = PortFolder(number);
    fs::create_directories(folder);
    std::ofstream(folder / "base-addr", std::ios::binary) << text;
  }

  /// A port folder without its base-addr file.
  void AddEmptyPortFolder(int number) const { fs::create_directories(PortFolder(number)); }

  /// A USB printer cable's device, /dev/usb/<name>.
  void AddUsbPrinter(const std::string& name) const {
    fs::create_directories(DevRoot() / "usb");
    std::ofstream(DevRoot() / "usb" / name);
  }

  const fs::path& Root() const { return root.Path(); }
  const fs::path& DevRoot() const { return dev.Path(); }

 private:
  fs::path PortFolder(int number) const {
    return root.Path() / "sys" / "dev" / "parport" / ("parport" + std::to_string(number));
  }

  testing_support::ScratchFolder root;
  testing_support::ScratchFolder dev;
};

DeviceChoice Choose(std::uint16_t base, const char* setting, const FakeProc& system) {
  return ppdev::ChooseDevice(base, setting, system.Root(), system.DevRoot());
}

std::string Describe(const std::vector<ListedPort>& ports) {
  std::string text;
  for (const ListedPort& port : ports) {
    text += std::to_string(port.number) + "@" + std::to_string(port.base) + " ";
  }
  return text;
}

struct BaseFileCase {
  const char* text;
  std::optional<std::uint16_t> base;
};

TEST(ListParallelPorts, TakesTheFirstDecimalNumberOfTheBaseFile) {
  const BaseFileCase cases[] = {
      {"888\t1912\n", 888},        // a port on the main board, 0x378
      {"53264\t53256\n", 0xD010},  // a PCI card
      {"65535\t0\n", 0xFFFF},
      {"632", 0x278},  // no line end
      {"956\n", 0x3BC},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"garbage\n", std::nullopt},
      {"-888\t1912\n", std::nullopt},
      {"0x378\n", std::nullopt},
      {"888abc\n", std::nullopt},
      {" 888\n", std::nullopt},
      {"65536\t0\n", std::nullopt},  // beyond the I/O space
      {"99999999999999999999999\n", std::nullopt},
  };
  for (const BaseFileCase& c : cases) {
    const FakeProc proc;
    proc.AddPort(0, c.text);
    const std::vector<ListedPort> listed = ppdev::ListParallelPorts(proc.Root());
    if (c.base) {
      ASSERT_EQ(listed.size(), 1U) << '"' << c.text << '"';
      EXPECT_EQ(listed[0].number, 0);
      EXPECT_EQ(listed[0].base, *c.base) << '"' << c.text << '"';
    } else {
      EXPECT_TRUE(listed.empty()) << '"' << c.text << "\" gave " << Describe(listed);
    }
  }
}

TEST(ListParallelPorts, ListsPortsZeroToFifteenInOrderAcrossGapsAndBadFiles) {
  const FakeProc proc;
  proc.AddPort(3, "53264\t53256\n");
  proc.AddPort(1, "888\t1912\n");
  proc.AddPort(4, "not a number\n");
  proc.AddEmptyPortFolder(5);
  proc.AddPort(15, "632\t1656\n");
  proc.AddPort(16, "956\t1980\n");  // beyond the kernel's numbers
  EXPECT_EQ(Describe(ppdev::ListParallelPorts(proc.Root())), "1@888 3@53264 15@632 ");
}

TEST(ListParallelPorts, ListsNothingWithoutTheParportTree) {
  const FakeProc proc;
  EXPECT_TRUE(ppdev::ListParallelPorts(proc.Root()).empty());
  EXPECT_TRUE(ppdev::ListParallelPorts(proc.Root() / "no-such-folder").empty());
}

TEST(ChooseDevice, TakesTheLowestNumberedPortListedAtTheBase) {
  const FakeProc proc;
  proc.AddPort(0, "53264\t53256\n");
  proc.AddPort(2, "888\t1912\n");
  proc.AddPort(3, "888\t1912\n");
  const DeviceChoice atBoardBase = Choose(0x378, nullptr, proc);
  EXPECT_EQ(atBoardBase.outcome, DeviceChoice::Outcome::ListedAtBase);
  EXPECT_EQ(atBoardBase.device, "/dev/parport2");
  EXPECT_EQ(atBoardBase.base, 0x378);

  // An empty setting counts as not set.
  const DeviceChoice atCardBase = Choose(0xD010, "", proc);
  EXPECT_EQ(atCardBase.outcome, DeviceChoice::Outcome::ListedAtBase);
  EXPECT_EQ(atCardBase.device, "/dev/parport0");
}

TEST(ChooseDevice, WithoutAPortAtTheBaseTellsWhatTheKernelLists) {
  const FakeProc proc;
  proc.AddPort(0, "53264\t53256\n");
  proc.AddPort(1, "53248\t53240\n");
  const DeviceChoice choice = Choose(0x378, nullptr, proc);
  EXPECT_EQ(choice.outcome, DeviceChoice::Outcome::NoPortAtBase);
  EXPECT_EQ(choice.device, "");
  EXPECT_EQ(Describe(choice.listed), "0@53264 1@53248 ");

  const FakeProc empty;
  const DeviceChoice none = Choose(0x378, nullptr, empty);
  EXPECT_EQ(none.outcome, DeviceChoice::Outcome::NoPortAtBase);
  EXPECT_TRUE(none.listed.empty());
}

struct SettingCase {
  const char* value;
  const char* device;  ///< null: the value names no device
};

TEST(ChooseDevice, TheSettingNamesTheDeviceByPathOrNumber) {
  const FakeProc proc;
  proc.AddPort(0, "888\t1912\n");  // what the lookup would find
  const SettingCase cases[] = {
      {"/dev/parport1", "/dev/parport1"},
      {"/dev/null", "/dev/null"},
      {"/dev/my-card", "/dev/my-card"},
      {"0", "/dev/parport0"},
      {"1", "/dev/parport1"},
      {"15", "/dev/parport15"},
      {"03", "/dev/parport3"},
      {"010", "/dev/parport10"},  // decimal, not octal
      {"08", "/dev/parport8"},
      {"0x1", "/dev/parport1"},
      {"0x0F", "/dev/parport15"},
      {"0Xa", "/dev/parport10"},
      {"16", nullptr},
      {"0x10", nullptr},
      {"-1", nullptr},
      {"-0", nullptr},
      {"+1", nullptr},
      {" 1", nullptr},
      {"\t1", nullptr},
      {"1 ", nullptr},
      {"1\n", nullptr},
      {"0x", nullptr},
      {"0x 1", nullptr},
      {"1a", nullptr},
      {"99999999999999999999999", nullptr},
      {"parport1", nullptr},
      {"dev/parport1", nullptr},
      {"./parport1", nullptr},
  };
  for (const SettingCase& c : cases) {
    const DeviceChoice choice = Choose(0x378, c.value, proc);
    EXPECT_EQ(choice.setting, c.value);
    if (c.device != nullptr) {
      EXPECT_EQ(choice.outcome, DeviceChoice::Outcome::NamedBySetting) << '"' << c.value << '"';
      EXPECT_EQ(choice.device, c.device) << '"' << c.value << '"';
    } else {
      EXPECT_EQ(choice.outcome, DeviceChoice::Outcome::BadSetting) << '"' << c.value << '"';
      EXPECT_EQ(choice.device, "") << '"' << c.value << '"';
    }
  }
}

TEST(ChooseDevice, TheSettingNeedsNoPortListedAtAll) {
  const FakeProc empty;
  const DeviceChoice choice = Choose(0x378, "2", empty);
  EXPECT_EQ(choice.outcome, DeviceChoice::Outcome::NamedBySetting);
  EXPECT_EQ(choice.device, "/dev/parport2");
  EXPECT_TRUE(choice.listed.empty());
}

// A USB printer cable is no parallel port; the message names it only when the
// kernel lists none, where its user would otherwise go looking for modules.
TEST(ChooseDevice, WithNoPortListedNamesTheUsbPrinters) {
  const FakeProc system;
  system.AddUsbPrinter("lp1");
  system.AddUsbPrinter("lp0");
  system.AddUsbPrinter("hiddev0");
  const DeviceChoice choice = Choose(0x378, nullptr, system);
  EXPECT_EQ(choice.outcome, DeviceChoice::Outcome::NoPortAtBase);
  EXPECT_EQ(choice.usbPrinters, (std::vector<std::string>{"/dev/usb/lp0", "/dev/usb/lp1"}));

  system.AddPort(0, "53264\t53256\n");
  EXPECT_TRUE(Choose(0x378, nullptr, system).usbPrinters.empty()) << "the kernel lists a port";

  const FakeProc withoutUsbFolder;
  EXPECT_TRUE(Choose(0x378, nullptr, withoutUsbFolder).usbPrinters.empty());
}

// What the kernel lists stays with every choice, for a message that needs it.
TEST(ChooseDevice, KeepsWhatTheKernelLists) {
  const FakeProc proc;
  proc.AddPort(0, "53264\t53256\n");
  proc.AddPort(1, "888\t1912\n");
  EXPECT_EQ(Describe(Choose(0x378, "/tmp/parport2", proc).listed), "0@53264 1@888 ");
  EXPECT_EQ(Describe(Choose(0x378, nullptr, proc).listed), "0@53264 1@888 ");
}

}  // namespace
