// SPDX-License-Identifier: MIT
//
// A complete run of the built program on the simulated programmer, judged by
// its console text and by the port traffic it recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "trace/BusCycles.h"
#include "trace/CompleteRun.h"
#include "trace/RunCheck.h"

namespace {

using testing_support::ConsoleText;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadTrace;
using testing_support::StagedProgram;
using testing_support::TracedAccess;

constexpr std::uint16_t kStatus = 0x379;
constexpr std::uint16_t kControl = 0x37A;

class FullRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    result = staged.Run();
    trace = ReadTrace(staged.TracePath());
  }

  StagedProgram staged{QUORVIN_SIM_LIBRARY};
  ProgramResult result;
  std::vector<TracedAccess> trace;
};

TEST_F(FullRunTest, PrintsTheReportOfTheSimulatedChip) {
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(result.standardError, "");
}

TEST_F(FullRunTest, MakesExactlyTheBusCyclesOfTheThreeProbes) {
  // The cycles as the tool asks for them, read values aside: the bring-up's,
  // then each probe's.
  const trace::CheckResult cycles =
      trace::CheckCycles(trace, trace::Decode(trace), trace::CompleteRun());
  EXPECT_TRUE(cycles.matches) << cycles.message;
}

TEST_F(FullRunTest, WritesAndReadsThePortTheExpectedNumberOfTimes) {
  // Construction 4 writes; bring-up 5 writes and 2 reads; the probes 665, 980
  // and 666 writes, 16 reads each.
  std::size_t writes = 0;
  std::size_t reads = 0;
  for (const TracedAccess& access : trace) {
    (access.isWrite ? writes : reads) += 1;
    if (!access.isWrite) {
      EXPECT_EQ(access.port, kStatus);
    }
  }
  EXPECT_EQ(writes, 2320U);
  EXPECT_EQ(reads, 50U);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back().port, kControl);
  EXPECT_EQ(trace.back().value, 0x09) << "control parked at the end";
}

TEST_F(FullRunTest, EveryWaitLastsAtLeastItsLength) {
  // 15 ms of bring-up, 10 us after chip access opens and before it closes,
  // 1 us of write strobe in each of the 22 write cycles, 20 ms after each of
  // the six commands that need it.
  EXPECT_EQ(trace::CountWaits(trace::CompleteRun()), 31U);
  const trace::DecodedTrace decoded = trace::Decode(trace);
  ASSERT_TRUE(trace::CheckCycles(trace, decoded, trace::CompleteRun()).matches);
  const trace::CheckResult waits =
      trace::CheckWaits(trace, decoded, trace::CompleteRun(), trace::kWaitAllowanceNanoseconds);
  EXPECT_TRUE(waits.matches) << waits.message;
}

struct StatusCase : testing_support::NamedCase {
  const char* status;
  const char* byte;
};

class FixedStatusTest : public ::testing::TestWithParam<StatusCase> {};

// A status register that never moves is a bus that no chip drives: the
// report stands as it is, and standard error says that no chip answered.
TEST_P(FixedStatusTest, ReportsTheSameByteEverywhereAndSaysNoChipAnswered) {
  const StatusCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run({{"QUORVIN_SIM_STATUS", c.status}});
  const std::string b = c.byte;
  const std::string line = "[00]=0x" + b + "; [01]=0x" + b + "\n";
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause("Initialized - OK\n\n#1: " + line +
                                                       "#2: " + line + "#3: " + line + "\n"));
  EXPECT_EQ(result.standardError,
            ConsoleText("quorvin-probe: no chip answered (#1 read 0x" + b + " 0x" + b +
                        "): check the programmer's power, its cable and the port\n"));
}

// With both streams in one file (2>&1), the line stands between the report
// and the pause's prompt, where the user reads it.
TEST(FixedStatus, TheLineThatNoChipAnsweredComesBeforeThePause) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_SIM_STATUS", "0x40"},
                     {"QUORVIN_TRACE", staged.TracePath().string()}};
  run.errorsWithOutput = true;
  run.standardInput = "x";
  const ProgramResult result = testing_support::RunProgram(run);
  const std::string line = "[00]=0x00; [01]=0x00\n";
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput,
            OutputEndingInPause("Initialized - OK\n\n#1: " + line + "#2: " + line + "#3: " + line +
                                "\nquorvin-probe: no chip answered (#1 read 0x00 0x00): check the "
                                "programmer's power, its cable and the port\n"));
}

INSTANTIATE_TEST_SUITE_P(Status, FixedStatusTest,
                         ::testing::Values(StatusCase{"AlwaysHigh", "0x40", "00"},
                                           StatusCase{"AllLinesHigh", "0xFF", "00"},
                                           StatusCase{"AlwaysLow", "0x00", "FF"},
                                           StatusCase{"OnlyBit6Low", "0xBF", "FF"}),
                         testing_support::CaseName());

struct ChipCase : testing_support::NamedCase {
  const char* manufacturer;
  const char* device;
  const char* firstLine;
};

class AnsweringChipTest : public ::testing::TestWithParam<ChipCase> {};

// Any chip whose id bytes are not both 0x00 or both 0xFF answered: nothing
// but the report is said.
TEST_P(AnsweringChipTest, GetsTheReportAlone) {
  const ChipCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run(
      {{"QUORVIN_SIM_MANUFACTURER_ID", c.manufacturer}, {"QUORVIN_SIM_DEVICE_ID", c.device}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.standardOutput.find(ConsoleText(c.firstLine)), std::string::npos)
      << result.standardOutput;
  EXPECT_EQ(result.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(
    Chip, AnsweringChipTest,
    ::testing::Values(ChipCase{"Default", "", "", "#1: [00]=0xDA; [01]=0x45\n"},
                      ChipCase{"ManufacturerOne", "0x01", "", "#1: [00]=0x01; [01]=0x45\n"},
                      ChipCase{"AllOnesThenZeros", "0xFF", "0x00", "#1: [00]=0xFF; [01]=0x00\n"}),
    testing_support::CaseName());

TEST(FullRunSettings, TheFirstLineShowsTheChipsIdBytes) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result =
      staged.Run({{"QUORVIN_SIM_MANUFACTURER_ID", "0x1F"}, {"QUORVIN_SIM_DEVICE_ID", "0x07"}});
  EXPECT_NE(result.standardOutput.find(ConsoleText("#1: [00]=0x1F; [01]=0x07\n")),
            std::string::npos)
      << result.standardOutput;
}

TEST(FullRunSettings, AnEmptySettingCountsAsNotSet) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  testing_support::ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_SIM_MANUFACTURER_ID", ""},
                     {"QUORVIN_SIM_DEVICE_ID", ""},
                     {"QUORVIN_SIM_STATUS", ""},
                     {"QUORVIN_TRACE", ""}};
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(result.standardError, "");
}

TEST(FullRunSettings, ABadSettingStopsTheRunBeforeThePortIsTouched) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string earlier = "a file the user keeps\n";
  staged.Folder().Write(staged.TracePath().filename().string(), earlier);
  const ProgramResult result = staged.Run({{"QUORVIN_SIM_STATUS", "0x140"}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_NE(result.standardError.find("QUORVIN_SIM_STATUS"), std::string::npos)
      << result.standardError;
  EXPECT_EQ(testing_support::ReadFile(staged.TracePath()), earlier)
      << "the trace path was overwritten";
}

}  // namespace
