// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakePlatform.h"
#include "NamedCase.h"
#include "chip/FlashChip.h"
#include "driver/PortLines.h"
#include "driver/Quorvin.h"
#include "portio/sim/SimulatedFlash.h"
#include "portio/sim/SimulatedProgrammer.h"

namespace {

constexpr std::uint8_t kManufacturer = 0x1F;
constexpr std::uint8_t kDevice = 0x07;

// The real driver and bus cycles against the simulated programmer and chip:
// command sequences are judged by what the chip makes of them.
class SimulatedChipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Platform& fake = fake::State();
    fake.hardwareWrite = [this](std::int32_t port, std::int32_t value) {
      programmer.Write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
    };
    fake.hardwareRead = [this](std::int32_t port) {
      return static_cast<std::int32_t>(programmer.Read(static_cast<std::uint16_t>(port)));
    };
    driver = std::make_unique<Quorvin>(0x378);
    chip = std::make_unique<FlashChip>(driver.get());
    ASSERT_EQ(chip->Initialize(), kProgrammerReady);
    chip->BeginAccess();
  }

  void Command(std::uint8_t command) {
    chip->WriteByte(0x5555, 0xAA);
    chip->WriteByte(0x2AAA, 0x55);
    chip->WriteByte(0x5555, command);
  }

  sim::SimulatedFlash flash{kManufacturer, kDevice};
  sim::SimulatedProgrammer programmer{flash, std::nullopt};
  std::unique_ptr<Quorvin> driver;
  std::unique_ptr<FlashChip> chip;
};

TEST_F(SimulatedChipTest, IdentificationModeShowsTheIdBytesUntilReset) {
  EXPECT_EQ(chip->ReadByte(0x00000), sim::SimulatedFlash::kErased);
  Command(0x90);
  EXPECT_EQ(chip->ReadByte(0x00000), kManufacturer);
  EXPECT_EQ(chip->ReadByte(0x00001), kDevice);
  EXPECT_EQ(chip->ReadByte(0x00002), 0x00);
  EXPECT_EQ(chip->ReadByte(0x3FFF2), 0x00);
  Command(0xF0);
  EXPECT_FALSE(flash.InIdentificationMode());
  EXPECT_EQ(chip->ReadByte(0x00001), sim::SimulatedFlash::kErased);
}

// The reset byte written on its own leaves identification mode too, at any
// address, and so does one that breaks off an unlock.
TEST_F(SimulatedChipTest, AResetByteAloneLeavesIdentificationMode) {
  for (const std::uint32_t address : {0x00000U, 0x5555U, 0x3FFF2U}) {
    Command(0x90);
    ASSERT_TRUE(flash.InIdentificationMode());
    chip->WriteByte(address, 0xF0);
    EXPECT_FALSE(flash.InIdentificationMode()) << std::hex << address;
    EXPECT_EQ(chip->ReadByte(0x00000), sim::SimulatedFlash::kErased);
  }
  Command(0x90);
  chip->WriteByte(0x5555, 0xAA);
  chip->WriteByte(0x2AAA, 0xF0);
  EXPECT_FALSE(flash.InIdentificationMode()) << "after the first unlock cycle";
}

TEST_F(SimulatedChipTest, WritesReachTheChipAtTheShiftedAddress) {
  chip->WriteByte(0x123456, 0x5A);
  EXPECT_EQ(programmer.ShiftedAddress(), 0x123456U);
  EXPECT_EQ(chip->ReadByte(0x3FFF2), sim::SimulatedFlash::kErased);
  EXPECT_EQ(programmer.ShiftedAddress(), 0x3FFF2U);
}

TEST_F(SimulatedChipTest, ACycleOutOfOrderDropsTheSequence) {
  chip->WriteByte(0x5555, 0xAA);
  chip->WriteByte(0x5555, 0x55);  // belongs at 0x2AAA
  chip->WriteByte(0x5555, 0x90);
  EXPECT_FALSE(flash.InIdentificationMode());

  // The cycle that broke a sequence may start the next one.
  chip->WriteByte(0x5555, 0xAA);
  Command(0x90);
  EXPECT_TRUE(flash.InIdentificationMode());
}

TEST_F(SimulatedChipTest, TheSixCycleCommandLocksOnlyTheTopBlock) {
  Command(0x80);
  Command(0x40);
  chip->WriteByte(0x2AAA, 0xAA);
  EXPECT_TRUE(flash.BlockLocked(0x3FFF2));
  EXPECT_FALSE(flash.BlockLocked(0x00002));
  Command(0x90);
  EXPECT_EQ(chip->ReadByte(0x00002), 0x00);
  EXPECT_EQ(chip->ReadByte(0x3FFF2), 0x01);
}

TEST_F(SimulatedChipTest, AnInterruptedSixCycleCommandLocksNothing) {
  Command(0x80);
  chip->WriteByte(0x5555, 0xAA);
  chip->WriteByte(0x5555, 0x40);
  Command(0x40);
  EXPECT_FALSE(flash.BlockLocked(0x3FFF2));
}

// The chip takes a byte only when the strobe falls with parallel mode on: the
// last cycle of the identification command, its strobe dropped after
// parallel mode or with it, leaves the chip where it was.
struct StrobeCase : testing_support::NamedCase {
  std::vector<SetClearWord> strobeDrop;  ///< the control changes that end the cycle
};

class SimulatedChipStrobe : public SimulatedChipTest,
                            public ::testing::WithParamInterface<StrobeCase> {};

TEST_P(SimulatedChipStrobe, FallingOutsideParallelModeWritesNothing) {
  chip->WriteByte(0x5555, 0xAA);
  chip->WriteByte(0x2AAA, 0x55);
  chip->ShiftAddress(0x5555, 24);
  chip->WriteData(0x90);
  chip->SetControl(SetBits(kControlWriteStrobe));
  for (const SetClearWord change : GetParam().strobeDrop) {
    chip->SetControl(change);
  }
  EXPECT_FALSE(flash.InIdentificationMode());
  // The same cycles with the strobe dropped in parallel mode do enter it.
  Command(0x90);
  EXPECT_TRUE(flash.InIdentificationMode());
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SimulatedChipStrobe,
    ::testing::Values(StrobeCase{{"AfterParallelMode"},
                                 {ClearBits(kControlParallelMode), ClearBits(kControlWriteStrobe)}},
                      StrobeCase{{"WithParallelMode"},
                                 {ClearBits(kControlWriteStrobe | kControlParallelMode)}}),
    testing_support::CaseName{});

TEST(SimulatedProgrammerLines, ParallelModeClocksNothing) {
  sim::SimulatedFlash flash(kManufacturer, kDevice);
  sim::SimulatedProgrammer programmer(flash, std::nullopt);
  programmer.Write(0x37A, 0x02);
  for (int i = 0; i < 4; ++i) {
    programmer.Write(0x378, 0x00);
    programmer.Write(0x378, 0x07);  // rising address and read clocks
  }
  EXPECT_EQ(programmer.ShiftedAddress(), 0U);
  EXPECT_EQ(programmer.Read(0x379), sim::SimulatedProgrammer::kIdleStatusLines | 0x40);
}

TEST(SimulatedProgrammerLines, StatusLinesOtherThanReadBackStayFixed) {
  sim::SimulatedFlash flash(kManufacturer, kDevice);
  sim::SimulatedProgrammer programmer(flash, std::nullopt);
  // Load the erased byte 0xFF: every bit read back is a 1, so bit 6 is low.
  programmer.Write(0x378, 0x02);
  programmer.Write(0x378, 0x06);
  // The fixed pattern is the one the program's reports and traces show.
  EXPECT_EQ(programmer.Read(0x379), 0x87);

  sim::SimulatedProgrammer fixed(flash, std::uint8_t{0x40});
  fixed.Write(0x378, 0x02);
  fixed.Write(0x378, 0x06);
  EXPECT_EQ(fixed.Read(0x379), 0x40);
}

}  // namespace
