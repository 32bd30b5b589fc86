// A complete run of the built program on the simulated programmer, judged by
// its console text and by the port traffic it recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "WaitAllowance.h"

namespace {

using testing_support::ConsoleText;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ReadTrace;
using testing_support::StagedProgram;
using testing_support::TracedAccess;

constexpr std::uint16_t kData = 0x378;
constexpr std::uint16_t kStatus = 0x379;
constexpr std::uint16_t kControl = 0x37A;

/// What the programmer made of the traffic, with the trace position of the
/// access that completed it.
struct BusEvent {
  std::string text;  ///< "W 05555 AA", "R 00002", "access on", "access off"
  std::size_t index;
};

/// Reads the trace the way the programmer's lines are wired: data bit 0
/// rising clocks data bit 1 into the address; data bit 2 rising with data
/// bit 1 high starts a read at that address; control bit 3 falling in
/// parallel mode (control bit 1) writes the data byte; control bit 2 frames
/// chip access.
std::vector<BusEvent> DecodeBus(const std::vector<TracedAccess>& trace) {
  std::vector<BusEvent> events;
  unsigned int data = 0;
  unsigned int control = 0;
  unsigned int address = 0;
  char text[32];
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const TracedAccess& access = trace[i];
    if (!access.isWrite) {
      continue;
    }
    const unsigned int value = access.value;
    if (access.port == kData) {
      const unsigned int rising = ~data & value;
      if ((control & 0x02) == 0 && (rising & 0x01) != 0) {
        address = ((address << 1) | ((value >> 1) & 1U)) & 0xFFFFFFU;
      }
      if ((control & 0x02) == 0 && (rising & 0x04) != 0 && (value & 0x02) != 0) {
        std::snprintf(text, sizeof text, "R %05X", address);
        events.push_back({text, i});
      }
      data = value;
    } else if (access.port == kControl) {
      const unsigned int falling = control & ~value;
      const unsigned int rising = ~control & value;
      if ((falling & 0x08) != 0 && (value & 0x02) != 0) {
        std::snprintf(text, sizeof text, "W %05X %02X", address, data);
        events.push_back({text, i});
      }
      if ((rising & 0x04) != 0) {
        events.push_back({"access on", i});
      }
      if ((falling & 0x04) != 0) {
        events.push_back({"access off", i});
      }
      control = value;
    }
  }
  return events;
}

/// The bus events of a complete run; "+20ms" marks where the program must
/// wait 20 ms after the event before it.
const std::vector<std::string> kRunEvents = {
    // Bring-up raises and drops control bit 2.
    "access on", "access off",
    // First probe.
    "access on", "W 05555 AA", "W 02AAA 55", "W 05555 F0", "+20ms", "W 05555 AA", "W 02AAA 55",
    "W 05555 90", "+20ms", "R 00000", "R 00001",
    // Second probe.
    "R 00002", "R 3FFF2", "W 05555 AA", "W 02AAA 55", "W 05555 80", "W 05555 AA", "W 02AAA 55",
    "W 05555 40", "W 02AAA AA", "+20ms", "W 05555 AA", "W 02AAA 55", "W 05555 F0", "+20ms",
    // Third probe.
    "W 05555 AA", "W 02AAA 55", "W 05555 90", "+20ms", "R 00002", "R 3FFF2", "W 05555 AA",
    "W 02AAA 55", "W 05555 F0", "+20ms", "access off"};

std::int64_t GapBefore(const std::vector<TracedAccess>& trace, std::size_t index) {
  return trace[index].nanoseconds - trace[index - 1].nanoseconds;
}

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
  std::vector<std::string> events;
  for (const BusEvent& event : DecodeBus(trace)) {
    events.push_back(event.text);
  }
  std::vector<std::string> expected;
  for (const std::string& event : kRunEvents) {
    if (event != "+20ms") {
      expected.push_back(event);
    }
  }
  EXPECT_EQ(events, expected);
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
  const std::vector<BusEvent> events = DecodeBus(trace);
  ASSERT_EQ(events.size() + 6, kRunEvents.size());
  const std::int64_t allowance = testing_support::WaitAllowanceNanoseconds();
  SCOPED_TRACE("a wait may show " + std::to_string(allowance) + " ns short");
  int waits = 0;

  // 15 ms after bring-up raises control bit 2, before the status reading.
  EXPECT_GE(GapBefore(trace, events[0].index + 1), 15000000 - allowance);
  ++waits;
  // 10 µs after chip access opens and before it closes.
  EXPECT_GE(GapBefore(trace, events[2].index + 1), 10000 - allowance);
  EXPECT_GE(GapBefore(trace, events.back().index), 10000 - allowance);
  waits += 2;
  // 1 µs of write strobe before each write lands.
  for (const BusEvent& event : events) {
    if (event.text[0] == 'W') {
      EXPECT_GE(GapBefore(trace, event.index), 1000 - allowance) << event.text;
      ++waits;
    }
  }
  // 20 ms after each command that needs it: from the end of its last write
  // cycle (parallel mode off) to the next access.
  std::size_t e = 0;
  for (std::size_t k = 0; k < kRunEvents.size(); ++k) {
    if (kRunEvents[k] == "+20ms") {
      const std::size_t endOfCycle = events[e - 1].index + 1;
      EXPECT_GE(GapBefore(trace, endOfCycle + 1), 20000000 - allowance)
          << "after event " << e - 1 << " " << events[e - 1].text;
      ++waits;
    } else {
      ++e;
    }
  }
  EXPECT_EQ(waits, 31);
}

struct StatusCase {
  const char* name;
  const char* status;
  const char* byte;
};

std::ostream& operator<<(std::ostream& out, const StatusCase& c) { return out << c.name; }

class FixedStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(FixedStatusTest, ReportsTheSameByteEverywhere) {
  const StatusCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run({{"QUORVIN_SIM_STATUS", c.status}});
  const std::string b = c.byte;
  const std::string line = "[00]=0x" + b + "; [01]=0x" + b + "\n";
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause("Initialized - OK\n\n#1: " + line +
                                                       "#2: " + line + "#3: " + line + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Status, FixedStatusTest,
                         ::testing::Values(StatusCase{"AlwaysHigh", "0x40", "00"},
                                           StatusCase{"AllLinesHigh", "0xFF", "00"},
                                           StatusCase{"AlwaysLow", "0x00", "FF"},
                                           StatusCase{"OnlyBit6Low", "0xBF", "FF"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FullRunSettings, TheFirstLineShowsTheChipsIdBytes) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result =
      staged.Run({{"QUORVIN_SIM_MANUFACTURER_ID", "0x1F"}, {"QUORVIN_SIM_DEVICE_ID", "7"}});
  EXPECT_NE(result.standardOutput.find(ConsoleText("#1: [00]=0x1F; [01]=0x07\n")),
            std::string::npos)
      << result.standardOutput;
}

TEST(FullRunSettings, AnEmptySettingCountsAsNotSet) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  testing_support::ProgramRun run;
  run.command = {staged.ProgramPath().string()};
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
