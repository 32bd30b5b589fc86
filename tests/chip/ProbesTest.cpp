// SPDX-License-Identifier: MIT
//
// The probes on the real driver, over the fake platform and the simulated
// programmer: their port traffic is held against the complete run the trace
// library expects, access by access, and decoded into its commands.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "chip/FlashChip.h"
#include "chip/Probes.h"
#include "driver/Quorvin.h"
#include "portio/sim/SimulatedFlash.h"
#include "portio/sim/SimulatedProgrammer.h"
#include "trace/BusCycles.h"
#include "trace/Commands.h"
#include "trace/CompleteRun.h"
#include "trace/RunCheck.h"
#include "trace/RunTraffic.h"

namespace {

/// Each reading of the fake counter takes this long, which the driver takes
/// off every wait: within the allowance of a real counter.
constexpr std::int64_t kCounterStepNanoseconds = 100;

class ProbesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Platform& fake = fake::State();
    fake.step = kCounterStepNanoseconds;
    fake.hardwareWrite = [this](std::int32_t port, std::int32_t value) {
      Record(Written(port, value));
      programmer->Write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
    };
    fake.hardwareRead = [this](std::int32_t port) {
      const auto value =
          static_cast<std::int32_t>(programmer->Read(static_cast<std::uint16_t>(port)));
      Record(Read(port, value));
      return value;
    };
  }

  /// Runs the bring-up and the three probes as the tool does, noting where
  /// each part's traffic begins and where the last one ends (before the
  /// driver's destructor, which the tool never runs).
  void RunAll(std::uint8_t manufacturer, std::uint8_t device) {
    flash = std::make_unique<sim::SimulatedFlash>(manufacturer, device);
    programmer = std::make_unique<sim::SimulatedProgrammer>(*flash, std::nullopt);
    {
      Quorvin driver(0x378);
      FlashChip chip(&driver);
      ASSERT_EQ(chip.Initialize(), kProgrammerReady);
      partStarts.push_back(accesses.size());
      results.push_back(Probe1(chip));
      partStarts.push_back(accesses.size());
      results.push_back(Probe2(chip));
      partStarts.push_back(accesses.size());
      results.push_back(Probe3(chip));
      partStarts.push_back(accesses.size());
    }
  }

  std::vector<trace::PortAccess> accesses;
  std::vector<std::size_t> partStarts;
  std::vector<ProbeResult> results;
  trace::DecodedTrace decoded;

 private:
  static trace::PortAccess Written(std::int32_t port, std::int32_t value) {
    trace::PortAccess access = Access(port, value);
    access.isWrite = true;
    return access;
  }

  static trace::PortAccess Read(std::int32_t port, std::int32_t value) {
    trace::PortAccess access = Access(port, value);
    access.isWrite = false;
    return access;
  }

  static trace::PortAccess Access(std::int32_t port, std::int32_t value) {
    trace::PortAccess access;
    access.port = static_cast<std::uint16_t>(port);
    access.value = static_cast<std::uint8_t>(value);
    return access;
  }

  /// Notes an access as the trace would show it: at the counter's reading,
  /// on the next line.
  void Record(trace::PortAccess access) {
    access.nanoseconds = fake::State().counter;
    access.line = accesses.size() + 1;
    accesses.push_back(access);
  }

  std::unique_ptr<sim::SimulatedFlash> flash;
  std::unique_ptr<sim::SimulatedProgrammer> programmer;
};

// The bring-up and each probe make exactly their part of the complete run:
// its accesses one for one, and its waits.
TEST_F(ProbesTest, EachProbeIsItsCommandCyclesWaitsAndReadsInOrder) {
  RunAll(0x1F, 0x07);
  ASSERT_EQ(partStarts.size(), 4U);
  const std::vector<trace::PortAccess> run(
      accesses.begin(), accesses.begin() + static_cast<std::ptrdiff_t>(partStarts.back()));
  const trace::CheckResult check = trace::CheckCompleteRun(run, trace::kWaitAllowanceNanoseconds);
  EXPECT_TRUE(check.matches) << check.message;
  const std::vector<trace::ExpectedAccess> expected =
      trace::ExpectedAccesses(trace::CompleteRun());
  ASSERT_EQ(expected.size(), run.size());
  // Where each probe begins, its part of the run begins.
  for (std::size_t p = 1; p < partStarts.size(); ++p) {
    EXPECT_EQ(expected[partStarts[p - 1] - 1].part, p - 1) << "before part " << p;
    EXPECT_EQ(expected[partStarts[p - 1]].part, p) << "at part " << p;
  }
  // The identification bytes, then the blocks' protection before and after
  // the six-cycle command, which locks the simulated chip's top block.
  EXPECT_EQ(results, (std::vector<ProbeResult>{0x071F, 0x0000, 0x0100}));
}

TEST_F(ProbesTest, TheRunReadsAsItsCommands) {
  RunAll(0x1F, 0x07);
  decoded = trace::Decode(accesses);
  std::vector<std::string> commands;
  for (const trace::Command& command : trace::DecodeCommands(decoded.cycles)) {
    commands.push_back(command.Text(decoded.cycles));
  }
  EXPECT_EQ(
      commands,
      (std::vector<std::string>{
          "bring-up", "chip access on", "identification exit (0xF0)", "identification entry (0x90)",
          "read 0x00000 -> 0x1F", "read 0x00001 -> 0x07", "read 0x00002 -> 0x00",
          "read 0x3FFF2 -> 0x00", "six-cycle command 0x80/0x40", "write 0x02AAA <- 0xAA",
          "identification exit (0xF0)", "identification entry (0x90)", "read 0x00002 -> 0x00",
          "read 0x3FFF2 -> 0x01", "identification exit (0xF0)", "chip access off"}));
}

TEST_F(ProbesTest, TheFirstByteReadIsTheLowByte) {
  RunAll(0x07, 0x1F);
  EXPECT_EQ(results, (std::vector<ProbeResult>{0x1F07, 0x0000, 0x0100}));
}

}  // namespace
