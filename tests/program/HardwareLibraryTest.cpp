// SPDX-License-Identifier: MIT
//
// The built program with the hardware library beside it, run as a user runs
// it on a machine without the port it asks for: one line on standard error
// that says what to do, exit status 1, nothing on standard output and no port
// access in the trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "StagedProgram.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using Settings = std::vector<std::pair<std::string, std::string>>;
using testing_support::StagedProgram;

constexpr char kPrefix[] = "io (parallel port): ";

// Where the kernel lists parallel ports the library would find and drive one.
bool KernelListsParallelPorts() {
  std::error_code error;
  return fs::exists("/proc/sys/dev/parport", error);
}

// Runs the program with `settings` and expects it to stop with `message`
// before any port access: the trace file it names keeps what it held.
void ExpectStoppedWith(const StagedProgram& staged, const Settings& settings,
                       const std::string& message) {
  const std::string earlier = "a file the user keeps\n";
  staged.Folder().Write(staged.TracePath().filename().string(), earlier);
  const ProgramResult result = staged.Run(settings);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "") << "the run went on";
  EXPECT_EQ(result.standardError, message + "\n");
  EXPECT_EQ(ReadFile(staged.TracePath()), earlier) << "the trace path was overwritten";
}

TEST(HardwareLibrary, WithoutAParallelPortSaysHowToGetOne) {
  if (KernelListsParallelPorts()) {
    GTEST_SKIP() << "this machine has a parallel port; the run would drive it";
  }
  const StagedProgram staged(QUORVIN_PPDEV_LIBRARY);
  ExpectStoppedWith(staged, {},
                    std::string(kPrefix) +
                        "no parallel port at 0x378, and the kernel lists none; load the "
                        "parport_pc and ppdev modules (sudo modprobe -a parport_pc ppdev), "
                        "or name the port's device with QUORVIN_PARPORT=/dev/parportN");
}

// What QUORVIN_PARPORT is set to: the value as written, or a path in the
// staged program's folder.
enum class Value { AsWritten, PlainFile, TheFolder, MissingFile };

struct SettingCase : testing_support::NamedCase {
  Value kind;
  const char* written;
  /// The line after the prefix, "$" standing for the value.
  std::string message;
};

constexpr char kNotAPortDevice[] =
    "it is not a parallel port device: name one such as /dev/parport0 with QUORVIN_PARPORT";
constexpr char kNoDeviceNamed[] =
    " names no device; give a device path such as /dev/parport1 or a port number from 0 to 15";

std::string Substituted(std::string text, const std::string& value) {
  for (std::size_t at = text.find('$'); at != std::string::npos;
       at = text.find('$', at + value.size())) {
    text.replace(at, 1, value);
  }
  return text;
}

class HardwareLibrarySetting : public ::testing::TestWithParam<SettingCase> {};

TEST_P(HardwareLibrarySetting, StopsTheRunSayingWhatToDo) {
  const SettingCase& c = GetParam();
  const StagedProgram staged(QUORVIN_PPDEV_LIBRARY);
  std::string value = c.written;
  switch (c.kind) {
    case Value::AsWritten:
      break;
    case Value::PlainFile:
      value = staged.Folder().Write("not-a-port", "").string();
      break;
    case Value::TheFolder:
      value = staged.Folder().Path().string();
      break;
    case Value::MissingFile:
      value = (staged.Folder().Path() / "parport9").string();
      break;
  }
  if (value == "15" && fs::exists("/dev/parport15")) {
    GTEST_SKIP() << "this machine has /dev/parport15";
  }
  ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", value}}, kPrefix + Substituted(c.message, value));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HardwareLibrarySetting,
    ::testing::Values(
        // Something that is no parallel port.
        SettingCase{{"DevNull"},
                    Value::AsWritten,
                    "/dev/null",
                    "cannot ask for exclusive access to $ (QUORVIN_PARPORT=$): Inappropriate "
                    "ioctl for device; " +
                        std::string(kNotAPortDevice)},
        SettingCase{{"PlainFile"},
                    Value::PlainFile,
                    "",
                    "cannot ask for exclusive access to $ (QUORVIN_PARPORT=$): Inappropriate "
                    "ioctl for device; " +
                        std::string(kNotAPortDevice)},
        SettingCase{
            {"Folder"},
            Value::TheFolder,
            "",
            "cannot open $ (QUORVIN_PARPORT=$): Is a directory; " + std::string(kNotAPortDevice)},
        // A device that is not there.
        SettingCase{{"MissingPath"},
                    Value::MissingFile,
                    "",
                    "cannot open $ (QUORVIN_PARPORT=$): No such file or directory; check "
                    "QUORVIN_PARPORT, and load the parport_pc and ppdev modules (sudo modprobe "
                    "-a parport_pc ppdev)"},
        SettingCase{{"MissingNumber"},
                    Value::AsWritten,
                    "15",
                    "cannot open /dev/parport$ (QUORVIN_PARPORT=$): No such file or directory; "
                    "check QUORVIN_PARPORT, and load the parport_pc and ppdev modules (sudo "
                    "modprobe -a parport_pc ppdev)"},
        // A value that names no device.
        SettingCase{{"NotAPath"},
                    Value::AsWritten,
                    "parport1",
                    "QUORVIN_PARPORT=\"$\"" + std::string(kNoDeviceNamed)},
        SettingCase{{"BelowZero"},
                    Value::AsWritten,
                    "-1",
                    "QUORVIN_PARPORT=\"$\"" + std::string(kNoDeviceNamed)},
        SettingCase{{"AboveFifteen"},
                    Value::AsWritten,
                    "16",
                    "QUORVIN_PARPORT=\"$\"" + std::string(kNoDeviceNamed)},
        // A control byte in the value is shown escaped: the message stays one line.
        SettingCase{{"ControlBytes"},
                    Value::AsWritten,
                    "1\n\x1b[2J",
                    "QUORVIN_PARPORT=\"1\\n\\x1b[2J\"" + std::string(kNoDeviceNamed)}),
    testing_support::CaseName{});

}  // namespace
