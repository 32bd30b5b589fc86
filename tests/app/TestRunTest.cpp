#include <gtest/gtest.h>

#include <string>

#include "RecordingConsole.h"
#include "app/TestRun.h"
#include "driver/ProgrammerDriver.h"

namespace {

/// A driver whose bring-up ends as told and which counts its destruction.
class ScriptedDriver : public ProgrammerDriver {
 public:
  ScriptedDriver(int initializeResult, int& destroyedCount)
      : result(initializeResult), destroyed(destroyedCount) {}
  ~ScriptedDriver() override { ++destroyed; }

  void Delay(unsigned int) override {}
  void ModifyPort(int, unsigned short) override {}
  void ShiftAddress(unsigned int, unsigned char) override {}
  unsigned char ReadData() override { return 0x00; }
  void WriteData(unsigned char) override {}
  int Initialize() override { return result; }

 private:
  int result;
  int& destroyed;
};

struct RunCase {
  const char* name;
  int initializeResult;
  const char* transcript;
  int exitCode;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.name; }

class TestRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(TestRunTest, ReportsTheBringUpAndKeepsTheDriver) {
  const RunCase& c = GetParam();
  int destroyed = 0;
  auto* const driver = new ScriptedDriver(c.initializeResult, destroyed);
  RecordingConsole console;

  EXPECT_EQ(RunTest(driver, console), c.exitCode);
  EXPECT_EQ(console.transcript, c.transcript);
  EXPECT_EQ(destroyed, 0) << "the driver must live until the process ends";
  delete driver;
}

INSTANTIATE_TEST_SUITE_P(
    Results, TestRunTest,
    ::testing::Values(RunCase{"HardwareTestFailed", 0, "H/W test failed!\n<PAUSE>", 1},
                      RunCase{"PortLibraryUnusable", -1, "IO driver is not initialized!\n<PAUSE>", 1},
                      RunCase{"Ready", 1, "Initialized - OK\n<PAUSE>", 0},
                      RunCase{"OtherPositive", 2, "<PAUSE>", 0},
                      RunCase{"OtherNegative", -2, "<PAUSE>", 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
