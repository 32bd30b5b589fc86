// SPDX-License-Identifier: MIT
//
// What the cases of cases.sh left in the emulated PC, where the installed
// program ran against the kernel's own parport, parport_pc, ppdev and lp
// modules: the exact standard output, standard error and exit status of each
// run, its port trace, and what the port's data register held afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "portio/ppdev/DeviceLookup.h"
#include "trace/RunCheck.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConsoleText;
using testing_support::PausePrompt;
using testing_support::ReadFile;
using testing_support::ReadTrace;
using testing_support::TracedAccess;

const fs::path kResults = QUORVIN_KERNEL_RESULTS;

constexpr std::uint16_t kData = 0x378;
constexpr std::uint16_t kStatus = 0x379;

// The emulated port's status lines read high, and the tool reads each bit of
// a byte inverted from status bit 6: every byte reads 0x00.
constexpr char kEmulatedPortReport[] =
    "Initialized - OK\n"
    "\n"
    "#1: [00]=0x00; [01]=0x00\n"
    "#2: [00]=0x00; [01]=0x00\n"
    "#3: [00]=0x00; [01]=0x00\n"
    "\n";
// No programmer is on the emulated port, and the tool says so.
constexpr char kNoChipAnswered[] =
    "quorvin-probe: no chip answered (#1 read 0x00 0x00): check the programmer's power, its "
    "cable and the port\n";

// The waits a complete run must make, in nanoseconds: 15 ms for bring-up,
// 10 µs twice around chip access, a 1 µs strobe in each of 22 write cycles
// and six 20 ms command waits.
constexpr std::int64_t kMandatedWaits = 15000000 + 2 * 10000 + 22 * 1000 + 6 * 20000000;

constexpr char kPrefix[] = "io (parallel port): ";
constexpr char kBusy[] =
    "cannot claim /dev/parport0 (the port at 0x378): No such device or address; another driver "
    "such as lp holds the port (sudo rmmod lp), or another program is using it";

struct CaseResult {
  std::string standardOutput;
  std::string standardError;
  std::string exitStatus;
  fs::path trace;
};

CaseResult ReadCase(const std::string& name) {
  const fs::path folder = kResults / name;
  EXPECT_TRUE(fs::is_directory(folder)) << "the case " << name << " did not run";
  return CaseResult{ReadFile(folder / "stdout"), ReadFile(folder / "stderr"),
                    ReadFile(folder / "status"), folder / "trace"};
}

// The case's folder name as a test name: letters, digits and underscores.
template <typename Case>
std::string FolderCaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    c = c == '-' ? '_' : c;
  }
  return name;
}

struct RefusedCase : testing_support::NamedCase {
  const char* message;
};

class RefusedRunTest : public ::testing::TestWithParam<RefusedCase> {};

// Each refusal comes before any port access: nothing on standard output and
// no trace file, which the library creates only once it holds the port.
TEST_P(RefusedRunTest, SaysWhatToDoAndTouchesNoPort) {
  const CaseResult result = ReadCase(GetParam().name);
  EXPECT_EQ(result.exitStatus, "1\n");
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, std::string(kPrefix) + GetParam().message + "\n");
  EXPECT_FALSE(fs::exists(result.trace)) << "the refused run wrote a trace";
}

INSTANTIATE_TEST_SUITE_P(
    Kernel, RefusedRunTest,
    ::testing::Values(
        RefusedCase{"no-modules",
                    "no parallel port at 0x378, and the kernel lists none; load the parport_pc "
                    "and ppdev modules (sudo modprobe -a parport_pc ppdev), or name the port's "
                    "device with QUORVIN_PARPORT=/dev/parportN"},
        RefusedCase{"parport-pc-without-ppdev",
                    "cannot open /dev/parport0 (the port at 0x378): No such file or directory; "
                    "load the ppdev module (sudo modprobe ppdev)"},
        RefusedCase{"static-node-without-ppdev",
                    "cannot open /tmp/static/parport0 (QUORVIN_PARPORT=/tmp/static/parport0): No "
                    "such device or address; check QUORVIN_PARPORT, and load the parport_pc and "
                    "ppdev modules (sudo modprobe -a parport_pc ppdev)"},
        RefusedCase{"static-node-of-a-missing-port",
                    "cannot claim /tmp/static/parport1 (QUORVIN_PARPORT=/tmp/static/parport1): No "
                    "such device or address; the device is parallel port 1, which the kernel "
                    "does not have: name a port it lists with QUORVIN_PARPORT (/dev/parport0 at "
                    "0x378)"},
        RefusedCase{"unprivileged-user",
                    "cannot open /dev/parport0 (the port at 0x378): Permission denied; add your "
                    "user to the lp group (sudo usermod -aG lp $USER, then log in again) or "
                    "allow the device with a udev rule"},
        RefusedCase{"lp-holds-port", kBusy}, RefusedCase{"second-of-two", kBusy},
        RefusedCase{"only-port-at-0x278",
                    "no parallel port at 0x378; the kernel lists /dev/parport0 at 0x278: if the "
                    "programmer is on one of these, name its device with QUORVIN_PARPORT (for "
                    "example QUORVIN_PARPORT=/dev/parport0)"}),
    FolderCaseName<RefusedCase>);

struct CompleteCase : testing_support::NamedCase {
  const char* dataRegister;  ///< the case that read the data register after it, if any
};

class CompleteRunTest : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(CompleteRunTest, ReportsDrivesEveryAccessAndLeavesTheLastByteOnThePort) {
  const CaseResult result = ReadCase(GetParam().name);
  EXPECT_EQ(result.exitStatus, "0\n");
  EXPECT_EQ(result.standardOutput, ConsoleText(kEmulatedPortReport) + PausePrompt());
  EXPECT_EQ(result.standardError, kNoChipAnswered);

  // The trace holds the tool's own addresses, whichever port the kernel
  // drives them on.
  std::size_t writes = 0;
  std::size_t reads = 0;
  int lastData = -1;
  for (const TracedAccess& access : ReadTrace(result.trace)) {
    if (access.isWrite) {
      ++writes;
      lastData = access.port == kData ? access.value : lastData;
    } else {
      ++reads;
      EXPECT_EQ(access.port, kStatus);
    }
  }
  EXPECT_EQ(writes, 2320U);
  EXPECT_EQ(reads, 50U);
  EXPECT_EQ(lastData, 0xF0);
  // What quorvin-trace check says of it: every cycle and wait of the
  // complete run, as on the simulator.
  const trace::CheckResult check =
      trace::CheckCompleteRun(ReadTrace(result.trace), trace::kWaitAllowanceNanoseconds);
  EXPECT_TRUE(check.matches) << check.message;

  if (GetParam().dataRegister != nullptr) {
    // Read back through the kernel by another process: the writes reached
    // the device, and the release left the data lines as the tool set them.
    const CaseResult readBack = ReadCase(GetParam().dataRegister);
    EXPECT_EQ(readBack.exitStatus, "0\n") << readBack.standardError;
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02X\n", static_cast<unsigned int>(lastData));
    EXPECT_EQ(readBack.standardOutput, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernel, CompleteRunTest,
                         ::testing::Values(CompleteCase{"full-run", "full-run-data-register"},
                                           CompleteCase{"user-in-the-device-group", nullptr},
                                           CompleteCase{"first-of-two", nullptr},
                                           CompleteCase{"setting-by-number", nullptr},
                                           CompleteCase{"setting-by-path",
                                                        "setting-data-register"}),
                         FolderCaseName<CompleteCase>);

// The library reads the kernel's list of ports as the kernel writes it.
TEST(KernelPortList, GivesEachPortAtItsBase) {
  struct Listed {
    const char* name;
    std::uint16_t base;
  };
  for (const Listed& listed : {Listed{"port-at-0x378", 0x378}, Listed{"port-at-0x278", 0x278}}) {
    SCOPED_TRACE(listed.name);
    const std::vector<ppdev::ListedPort> ports = ppdev::ListParallelPorts(kResults / listed.name);
    ASSERT_EQ(ports.size(), 1U);
    EXPECT_EQ(ports[0].number, 0);
    EXPECT_EQ(ports[0].base, listed.base);
  }
}

// The cost of one port access through ppdev and the kernel's driver: the
// time the run took beyond its waits, shared among its accesses. The
// emulated CPU makes it much larger than on a real PC.
TEST(KernelDriverCost, PerAccess) {
  const std::vector<TracedAccess> trace = ReadTrace(kResults / "full-run" / "trace");
  ASSERT_FALSE(trace.empty());
  const std::int64_t span = trace.back().nanoseconds - trace.front().nanoseconds;
  EXPECT_GE(span, kMandatedWaits) << "the run was shorter than its waits";
  const double perAccess =
      static_cast<double>(span - kMandatedWaits) / static_cast<double>(trace.size());
  std::cout << "kernel driver path, emulated PC: " << trace.size() << " accesses in "
            << static_cast<double>(span) / 1e6 << " ms, " << perAccess
            << " ns per access beyond the waits\n";
}

}  // namespace
