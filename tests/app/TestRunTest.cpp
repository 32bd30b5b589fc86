// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NamedCase.h"
#include "RecordingConsole.h"
#include "app/TestRun.h"
#include "driver/ProgrammerDriver.h"

namespace {

/// A driver whose bring-up ends as told, which counts its destruction and
/// notes at each 20 ms wait how much of the report is already out.
class ScriptedDriver : public ProgrammerDriver {
 public:
  // The count and the console are held by reference, so both must outlive the driver; the count
  // can still be read after the driver is gone.
  ScriptedDriver(int initializeResult, int& destroyedCount, const RecordingConsole& console)
      : result(initializeResult), destroyed(destroyedCount), output(console) {}
  ~ScriptedDriver() override { ++destroyed; }

  // Other waits are ignored, so the snapshots line up with the probes' long waits and not with the
  // short ones around each bus cycle.
  void Delay(unsigned int microseconds) override {
    if (microseconds == 20000) {
      reportSoFar.push_back(output.transcript);
    }
  }
  void ModifyPort(int, unsigned short) override {}
  void ShiftAddress(unsigned int, unsigned char) override {}
  unsigned char ReadData() override { return 0x00; }
  void WriteData(unsigned char) override {}
  int Initialize() override { return result; }

 private:
  int result;
  int& destroyed;
  const RecordingConsole& output;

 public:
  // One copy of the whole transcript for each 20 ms wait, oldest first.
  std::vector<std::string> reportSoFar;
};

// Every byte this driver reads back is 0x00.
const std::string kReport =
    "\n"
    "#1: [00]=0x00; [01]=0x00\n"
    "#2: [00]=0x00; [01]=0x00\n"
    "#3: [00]=0x00; [01]=0x00\n"
    "\n";
// The marker is expected at the end of both the transcript and the messages, which shows that
// everything on either channel came out before the pause.
const std::string kPause = "<PAUSE>";
// ... so the report ends with the message, on its own channel, before the pause.
const std::string kNoChip =
    "quorvin-probe: no chip answered (#1 read 0x00 0x00): check the programmer's power, its "
    "cable and the port\n";

// The transcript and the messages are compared separately, so text sent to the wrong channel fails
// the case.
struct RunCase : testing_support::NamedCase {
  int initializeResult;
  std::string transcript;
  std::string messages;
  int exitCode;
};

class TestRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(TestRunTest, ReportsTheBringUpAndKeepsTheDriver) {
  const RunCase& c = GetParam();
  int destroyed = 0;
  RecordingConsole console;
  // The test keeps ownership: RunTest must leave the driver alive, and the test deletes it only
  // after checking the count.
  auto* const driver = new ScriptedDriver(c.initializeResult, destroyed, console);

  EXPECT_EQ(RunTest(driver, console), c.exitCode);
  EXPECT_EQ(console.transcript, c.transcript);
  EXPECT_EQ(console.messages, c.messages);
  EXPECT_EQ(destroyed, 0) << "the driver must live until the process ends";
  delete driver;
}

// Three probes with two waits each give six snapshots. Both waits of a probe must see the lines of
// the probes before it and nothing of its own; the third line is in no snapshot because it comes
// out after the last wait.
TEST(TestRunReport, EachLineIsOutBeforeTheNextProbeStarts) {
  int destroyed = 0;
  RecordingConsole console;
  ScriptedDriver driver(kProgrammerReady, destroyed, console);
  // A driver on the stack works here only because RunTest does not delete it.
  RunTest(&driver, console);
  // Two 20 ms waits in each probe.
  const std::string header = "Initialized - OK\n\n";
  const std::string line1 = header + "#1: [00]=0x00; [01]=0x00\n";
  const std::string line2 = line1 + "#2: [00]=0x00; [01]=0x00\n";
  EXPECT_EQ(driver.reportSoFar,
            (std::vector<std::string>{header, header, line1, line1, line2, line2}));
}

// The two named failures print their line, skip the probes and exit with 1. Any other result runs
// the probes and exits with 0, even when no chip answered; 2 and -2 show that only
// kProgrammerReady adds the "Initialized - OK" line, so the choice does not rest on the sign.
INSTANTIATE_TEST_SUITE_P(Results, TestRunTest,
                         ::testing::Values(RunCase{"HardwareTestFailed", kHardwareTestFailed,
                                                   "H/W test failed!\n" + kPause, kPause, 1},
                                           RunCase{"PortLibraryUnusable", kPortLibraryUnusable,
                                                   "IO driver is not initialized!\n" + kPause,
                                                   kPause, 1},
                                           RunCase{"Ready", kProgrammerReady,
                                                   "Initialized - OK\n" + kReport + kPause,
                                                   kNoChip + kPause, 0},
                                           RunCase{"OtherPositive", 2, kReport + kPause,
                                                   kNoChip + kPause, 0},
                                           RunCase{"OtherNegative", -2, kReport + kPause,
                                                   kNoChip + kPause, 0}),
                         testing_support::CaseName{});

}  // namespace
