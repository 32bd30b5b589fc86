// SPDX-License-Identifier: MIT

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "MockDriver.h"
#include "NamedCase.h"
#include "chip/FlashChip.h"
#include "driver/Quorvin.h"
#include "portio/PortIoAbi.h"

namespace {

using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrictMock;

// Checks the chip's bus cycles at two levels. Strict mocks pin the driver calls each operation
// makes, then the real driver over the fake platform shows the register values these calls
// produce. In a ModifyPort argument the low byte holds the bits to set and the high byte the bits
// to clear, so 0x0008 raises control bit 3 and 0x0800 drops it. The control register keeps its
// value between calls, so the values expected on the port depend on what ran before.
TEST(FlashChipCycles, ReadIsAnAddressShiftAndADataRead) {
  StrictMock<MockDriver> driver;
  FlashChip chip(&driver);
  InSequence order;
  EXPECT_CALL(driver, ShiftAddress(0x3FFF2U, 24));
  EXPECT_CALL(driver, ReadData()).WillOnce(Return(0x5A));
  EXPECT_EQ(chip.ReadByte(0x3FFF2), 0x5A);
}

// The byte must be on the lines before the strobe falls, and parallel mode (bit 1) must end last:
// a strobe falling outside it writes nothing in the simulated programmer. The 1 microsecond wait
// holds the strobe high.
TEST(FlashChipCycles, WriteStrobesTheByteInParallelMode) {
  StrictMock<MockDriver> driver;
  FlashChip chip(&driver);
  InSequence order;
  EXPECT_CALL(driver, ShiftAddress(0x5555U, 24));
  EXPECT_CALL(driver, WriteData(0xAA));
  EXPECT_CALL(driver, ModifyPort(2, 0x0008));
  EXPECT_CALL(driver, Delay(1U));
  EXPECT_CALL(driver, ModifyPort(2, 0x0800));
  EXPECT_CALL(driver, ModifyPort(2, 0x0200));
  chip.WriteByte(0x5555, 0xAA);
}

TEST(FlashChipCycles, AccessIsFramedByControlBit2AndSettlingWaits) {
  StrictMock<MockDriver> driver;
  FlashChip chip(&driver);
  InSequence order;
  EXPECT_CALL(driver, ModifyPort(2, 0x0004));
  EXPECT_CALL(driver, Delay(10U));
  // Clears bit 1 and sets bits 0 and 3 while bit 2 is still high; bit 2 drops only after the
  // second wait.
  EXPECT_CALL(driver, ModifyPort(2, 0x0209));
  EXPECT_CALL(driver, Delay(10U));
  EXPECT_CALL(driver, ModifyPort(2, 0x0400));
  chip.BeginAccess();
  chip.EndAccess();
}

// Each pass-through and the one driver call it must make, with its result
// handed back unchanged.
struct PassThrough : testing_support::NamedCase {
  // Has to run before the call, since the strict mock fails on a call it was not told to expect.
  std::function<void(MockDriver&)> expectCall;
  std::function<int(FlashChip&)> call;
  int result;
};

class FlashChipPassThrough : public ::testing::TestWithParam<PassThrough> {};

TEST_P(FlashChipPassThrough, IsExactlyItsDriverCall) {
  const PassThrough& c = GetParam();
  StrictMock<MockDriver> driver;
  FlashChip chip(&driver);
  c.expectCall(driver);
  EXPECT_EQ(c.call(chip), c.result);
}

// Stands in for the result of operations that return nothing, so that all of them fit one table.
constexpr int kNoResult = 0;

// The arguments are unlike those of the normal cycles, such as a shift of 7 bits instead of 24, so
// a pass-through that put in a fixed value would fail.
INSTANTIATE_TEST_SUITE_P(
    Operations, FlashChipPassThrough,
    ::testing::Values(
        PassThrough{"Initialize",
                    [](MockDriver& d) { EXPECT_CALL(d, Initialize()).WillOnce(Return(2)); },
                    [](FlashChip& chip) { return chip.Initialize(); }, 2},
        PassThrough{"Delay", [](MockDriver& d) { EXPECT_CALL(d, Delay(20000U)); },
                    [](FlashChip& chip) {
                      chip.Delay(20000);
                      return kNoResult;
                    },
                    kNoResult},
        PassThrough{"SetControl", [](MockDriver& d) { EXPECT_CALL(d, ModifyPort(2, 0x0209)); },
                    [](FlashChip& chip) {
                      chip.SetControl(0x0209);
                      return kNoResult;
                    },
                    kNoResult},
        PassThrough{"SetData", [](MockDriver& d) { EXPECT_CALL(d, ModifyPort(0, 0xFF55)); },
                    [](FlashChip& chip) {
                      chip.SetData(0xFF55);
                      return kNoResult;
                    },
                    kNoResult},
        PassThrough{"ShiftAddress",
                    [](MockDriver& d) { EXPECT_CALL(d, ShiftAddress(0x123456U, 7)); },
                    [](FlashChip& chip) {
                      chip.ShiftAddress(0x123456, 7);
                      return kNoResult;
                    },
                    kNoResult},
        PassThrough{"ReadData",
                    [](MockDriver& d) { EXPECT_CALL(d, ReadData()).WillOnce(Return(0x81)); },
                    [](FlashChip& chip) { return static_cast<int>(chip.ReadData()); }, 0x81},
        PassThrough{"WriteData", [](MockDriver& d) { EXPECT_CALL(d, WriteData(0x7E)); },
                    [](FlashChip& chip) {
                      chip.WriteData(0x7E);
                      return kNoResult;
                    },
                    kNoResult}),
    testing_support::CaseName{});

// The mock has no expectations, so any driver call from the destructor fails the test.
TEST(FlashChipCycles, DestroyingTheChipLeavesDriverAndPortAlone) {
  StrictMock<MockDriver> driver;
  { FlashChip chip(&driver); }
}

// The same cycles on the real driver, as the control register sees them.
class FlashChipOnPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<Quorvin>(0x378);
    chip = std::make_unique<FlashChip>(driver.get());
    chip->Initialize();
    // Drops the bring-up's traffic, so the counts and positions below cover only the test's own
    // cycles. The register values the bring-up left stay in force.
    fake::State().portCalls.clear();
  }

  std::vector<std::int32_t> ControlWrites() const { return fake::State().WrittenValues(0x37A); }

  // Declared before the chip, so it is destroyed after the chip that points to it.
  std::unique_ptr<Quorvin> driver;
  std::unique_ptr<FlashChip> chip;
};

TEST_F(FlashChipOnPortTest, FirstWriteAfterBeginAccessFindsTheStrobeAlreadySet) {
  chip->BeginAccess();
  chip->WriteByte(0x5555, 0xAA);
  chip->WriteByte(0x2AAA, 0x55);
  // BeginAccess turns 0x09 into 0x0D, so bit 3 is already high and raising it in the first cycle
  // repeats 0x0F. That cycle ends at 0x05 with bit 3 low, so in the second the same step shows as
  // 0x07 to 0x0F.
  EXPECT_EQ(ControlWrites(),
            (std::vector<std::int32_t>{0x0D,                             // BeginAccess
                                       0x0D, 0x0F, 0x0F, 0x07, 0x05,     // first write cycle
                                       0x05, 0x07, 0x0F, 0x07, 0x05}));  // second
}

TEST_F(FlashChipOnPortTest, WriteCycleIsTheAddressThenTheByteThenTheStrobe) {
  chip->WriteByte(0x5555, 0xAA);
  const std::vector<fake::PortCall> writes = fake::State().Writes();
  // The address shift takes 74 writes. The last five are parallel mode on, the byte, strobe high,
  // strobe low and parallel mode off.
  ASSERT_EQ(writes.size(), 79U);
  const std::vector<fake::PortCall> tail(writes.begin() + 74, writes.end());
  EXPECT_EQ(tail, (std::vector<fake::PortCall>{
                      fake::Out(0x37A, 0x0B), fake::Out(0x378, portio::ByteArgument(0xAA)),
                      fake::Out(0x37A, 0x0B), fake::Out(0x37A, 0x03), fake::Out(0x37A, 0x01)}));
}

TEST_F(FlashChipOnPortTest, ReadCycleLeavesSerialModeAndTheClockLinesLow) {
  // Starts from parallel mode with every data line high, so the low lines checked below must come
  // from the read itself.
  chip->WriteData(0xFF);
  chip->ReadByte(0x00001);
  const std::vector<fake::PortCall> writes = fake::State().Writes();
  EXPECT_EQ(writes.size(), 2U + 95U);
  EXPECT_EQ(ControlWrites().back() & 0x02, 0);
  // Bits 0 and 2 are the clocks; left high, they would give the next cycle no rising edge.
  EXPECT_EQ(fake::State().WrittenValues(0x378).back() & 0x07, 0);
  int reads = 0;
  for (const fake::PortCall& call : fake::State().portCalls) {
    reads += call.isWrite ? 0 : 1;
  }
  // One status read for each bit of the byte.
  EXPECT_EQ(reads, 8);
}

TEST_F(FlashChipOnPortTest, EndAccessParksTheControlRegister) {
  chip->BeginAccess();
  chip->WriteByte(0x5555, 0xF0);
  chip->EndAccess();
  const std::vector<std::int32_t> control = ControlWrites();
  ASSERT_GE(control.size(), 2U);
  // The write cycle leaves 0x05; setting bits 0 and 3 gives 0x0D, and dropping bit 2 gives 0x09.
  EXPECT_EQ(std::vector<std::int32_t>(control.end() - 2, control.end()),
            (std::vector<std::int32_t>{0x0D, 0x09}));
}

}  // namespace
