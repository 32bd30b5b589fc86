// The built program with the hardware library beside it, run as a user runs
// it on a machine without the port it asks for: one line on standard error
// that says what to do, exit status 1, nothing on standard output and no port
// access in the trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

TEST(HardwareLibrary, ASettingNamingSomethingElseIsNoParallelPort) {
  const StagedProgram staged(QUORVIN_PPDEV_LIBRARY);
  ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", "/dev/null"}},
                    std::string(kPrefix) +
                        "cannot ask for exclusive access to /dev/null (QUORVIN_PARPORT=/dev/null): "
                        "Inappropriate ioctl for device; it is not a parallel port device: name "
                        "one such as /dev/parport0 with QUORVIN_PARPORT");

  const fs::path plainFile = staged.Folder().Write("not-a-port", "");
  ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", plainFile.string()}},
                    std::string(kPrefix) + "cannot ask for exclusive access to " +
                        plainFile.string() + " (QUORVIN_PARPORT=" + plainFile.string() +
                        "): Inappropriate ioctl for device; it is not a parallel port device: "
                        "name one such as /dev/parport0 with QUORVIN_PARPORT");

  const std::string folder = staged.Folder().Path().string();
  ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", folder}},
                    std::string(kPrefix) + "cannot open " + folder + " (QUORVIN_PARPORT=" + folder +
                        "): Is a directory; it is not a parallel port device: name one "
                        "such as /dev/parport0 with QUORVIN_PARPORT");
}

TEST(HardwareLibrary, ASettingNamingAMissingDeviceSaysSo) {
  const StagedProgram staged(QUORVIN_PPDEV_LIBRARY);
  const std::string missing = (staged.Folder().Path() / "parport9").string();
  ExpectStoppedWith(
      staged, {{"QUORVIN_PARPORT", missing}},
      std::string(kPrefix) + "cannot open " + missing + " (QUORVIN_PARPORT=" + missing +
          "): No such file or directory; check QUORVIN_PARPORT, and "
          "load the parport_pc and ppdev modules (sudo modprobe -a parport_pc ppdev)");

  if (fs::exists("/dev/parport15")) {
    GTEST_SKIP() << "this machine has /dev/parport15";
  }
  ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", "15"}},
                    std::string(kPrefix) +
                        "cannot open /dev/parport15 (QUORVIN_PARPORT=15): No such file or "
                        "directory; check QUORVIN_PARPORT, and load the parport_pc and ppdev "
                        "modules (sudo modprobe -a parport_pc ppdev)");
}

TEST(HardwareLibrary, ASettingThatNamesNoDeviceIsRefused) {
  const StagedProgram staged(QUORVIN_PPDEV_LIBRARY);
  for (const char* bad : {"parport1", "-1", "16"}) {
    ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", bad}},
                      std::string(kPrefix) + "QUORVIN_PARPORT=\"" + bad +
                          "\" names no device; give a device path such as /dev/parport1 or a "
                          "port number from 0 to 15");
  }
  // A control byte in the value is shown escaped: the message stays one line.
  ExpectStoppedWith(staged, {{"QUORVIN_PARPORT", "1\n\x1b[2J"}},
                    std::string(kPrefix) +
                        "QUORVIN_PARPORT=\"1\\n\\x1b[2J\" names no device; "
                        "give a device path such as /dev/parport1 or a port number from 0 to 15");
}

}  // namespace
