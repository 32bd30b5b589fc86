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
#include "trace/RunCheck.h"

namespace {

using testing_support::ConsoleText;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadTrace;
using testing_support::StagedProgram;

// One run, held to the complete run access by access: the bring-up's and the
// three probes' cycles, 2320 writes and 50 reads, the control register
// parked at the end, and every one of the 31 waits at least its length.
TEST(FullRun, PrintsTheReportOfTheSimulatedChipAndMakesTheCompleteRun) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(result.standardError, "");
  const trace::CheckResult check =
      trace::CheckCompleteRun(ReadTrace(staged.TracePath()), trace::kWaitAllowanceNanoseconds);
  EXPECT_TRUE(check.matches) << check.message;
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
