// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "driver/Quorvin.h"
#include "portio/PortIoAbi.h"

namespace {

using fake::In;
using fake::Out;
using fake::PortCall;

constexpr std::int32_t kData = 0x378;
constexpr std::int32_t kStatus = 0x379;
constexpr std::int32_t kControl = 0x37A;

/// A byte as the port library receives it: sign-extended.
std::int32_t Byte(unsigned int value) { return portio::ByteArgument(value); }

/// Records the waits asked of the driver instead of busy-waiting, with the
/// number of port accesses made before each.
class WaitRecordingQuorvin : public Quorvin {
 public:
  using Quorvin::Quorvin;
  void Delay(unsigned int microseconds) override {
    waits.push_back({microseconds, fake::State().portCalls.size()});
  }
  struct Wait {
    unsigned int microseconds;
    std::size_t afterPortCalls;
  };
  std::vector<Wait> waits;
};

class QuorvinTest : public ::testing::Test {
 protected:
  void SetUp() override { driver = std::make_unique<WaitRecordingQuorvin>(0x378); }

  /// Forgets the traffic so far, so that a test sees only its own.
  std::vector<PortCall> TakeCalls() {
    std::vector<PortCall> calls = fake::State().portCalls;
    fake::State().portCalls.clear();
    return calls;
  }

  std::unique_ptr<WaitRecordingQuorvin> driver;
};

TEST_F(QuorvinTest, ConstructionResetsTheRegistersAndDestructionParksControl) {
  EXPECT_EQ(TakeCalls(), (std::vector<PortCall>{Out(kData, 0x00), Out(kStatus, 0x00),
                                                Out(kControl, 0x09), Out(kControl, 0x09)}));
  // Leave the control register in parallel mode with chip access on.
  driver->ModifyPort(2, 0xFF00 + 0x0F);
  TakeCalls();
  driver.reset();
  EXPECT_EQ(TakeCalls(), (std::vector<PortCall>{Out(kControl, 0x0D), Out(kControl, 0x09)}));
  EXPECT_EQ(fake::State().releases, 1);
}

TEST_F(QuorvinTest, InitializeRunsTheBringUpSequence) {
  TakeCalls();
  fake::State().status = 0x7F;
  EXPECT_EQ(driver->Initialize(), kProgrammerReady);
  EXPECT_EQ(TakeCalls(),
            (std::vector<PortCall>{Out(kControl, 0x04), In(kStatus, 0x7F), Out(kData, 0x01),
                                   In(kStatus, 0x7F), Out(kControl, 0x0D), Out(kData, 0x00),
                                   Out(kControl, 0x09)}));
  // The 15 ms settling wait comes between raising control bit 2 and the
  // first status reading, through the overridable Delay.
  ASSERT_EQ(driver->waits.size(), 1U);
  EXPECT_EQ(driver->waits[0].microseconds, 15000U);
  EXPECT_EQ(driver->waits[0].afterPortCalls, 1U);
}

TEST_F(QuorvinTest, InitializeStartsFromClearedShadows) {
  driver->ModifyPort(0, 0xFF00 + 0xF0);
  driver->ModifyPort(2, 0xFF00 + 0x0F);
  TakeCalls();
  driver->Initialize();
  EXPECT_EQ(fake::State().WrittenValues(kControl), (std::vector<std::int32_t>{0x04, 0x0D, 0x09}));
  EXPECT_EQ(fake::State().WrittenValues(kData), (std::vector<std::int32_t>{0x01, 0x00}));
}

struct ModifyCase {
  int registerIndex;
  unsigned int before;
  unsigned short word;
  unsigned int after;
};

class ModifyPortTest : public QuorvinTest, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(ModifyPortTest, ClearsTheHighByteThenSetsTheLowByte) {
  const ModifyCase& c = GetParam();
  driver->ModifyPort(c.registerIndex, static_cast<unsigned short>(0xFF00 + c.before));
  TakeCalls();
  driver->ModifyPort(c.registerIndex, c.word);
  EXPECT_EQ(TakeCalls(), std::vector<PortCall>{Out(0x378 + c.registerIndex, Byte(c.after))});
}

INSTANTIATE_TEST_SUITE_P(
    Words, ModifyPortTest,
    ::testing::Values(ModifyCase{0, 0x00, 0x0001, 0x01}, ModifyCase{0, 0xFF, 0x0100, 0xFE},
                      ModifyCase{2, 0x06, 0x0209, 0x0D}, ModifyCase{2, 0x0F, 0x0300, 0x0C},
                      ModifyCase{0, 0xA5, 0xFF5A, 0x5A}, ModifyCase{1, 0xC3, 0xFF00, 0x00},
                      ModifyCase{2, 0x37, 0x0000, 0x37}, ModifyCase{0, 0x00, 0x0404, 0x04},
                      ModifyCase{0, 0x80, 0x0000, 0x80}));

TEST_F(QuorvinTest, ModifyPortIgnoresAnUnknownRegister) {
  TakeCalls();
  driver->ModifyPort(3, 0x00FF);
  driver->ModifyPort(-1, 0x00FF);
  EXPECT_TRUE(TakeCalls().empty());
}

/// The address bits as the programmer takes them: data bit 1 at each rising
/// edge of data bit 0.
std::string ClockedAddressBits(const std::vector<PortCall>& calls, std::int32_t dataBefore) {
  std::string bits;
  std::int32_t data = dataBefore;
  for (const PortCall& call : calls) {
    if (call.isWrite && call.port == kData) {
      if ((data & 0x01) == 0 && (call.value & 0x01) != 0) {
        bits += (call.value & 0x02) != 0 ? '1' : '0';
      }
      data = call.value;
    }
  }
  return bits;
}

struct ShiftCase {
  unsigned int value;
  unsigned char bitCount;
  const char* bits;
};

class ShiftAddressTest : public QuorvinTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftAddressTest, SendsTheLowBitsMostSignificantFirst) {
  const ShiftCase& c = GetParam();
  driver->ModifyPort(2, 0xFF0F);
  TakeCalls();
  driver->ShiftAddress(c.value, c.bitCount);
  const std::vector<PortCall> calls = TakeCalls();

  EXPECT_EQ(ClockedAddressBits(calls, 0x00), c.bits);
  ASSERT_EQ(calls.size(), 2 + 3 * std::string(c.bits).size());
  EXPECT_EQ(calls.front(), Out(kControl, 0x0D)) << "serial mode first";
  EXPECT_EQ(calls.back(), Out(kData, 0x00)) << "clock and address lines low last";
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ShiftAddressTest,
    ::testing::Values(ShiftCase{0x5555, 24, "000000000101010101010101"},
                      ShiftCase{0x3FFF2, 24, "000000111111111111110010"},
                      ShiftCase{0xFFFFFFFE, 1, "0"}, ShiftCase{0x00000003, 1, "1"},
                      ShiftCase{0x80000001, 32, "10000000000000000000000000000001"}));

TEST_F(QuorvinTest, ShiftAddressWritesTheExactWordsOfEachBit) {
  TakeCalls();
  driver->ShiftAddress(0x2, 2);
  EXPECT_EQ(TakeCalls(),
            (std::vector<PortCall>{Out(kControl, 0x09), Out(kData, 0x02), Out(kData, 0x02),
                                   Out(kData, 0x03), Out(kData, 0x01), Out(kData, 0x00),
                                   Out(kData, 0x01), Out(kData, 0x00)}));
}

TEST_F(QuorvinTest, ShiftAddressIgnoresABitCountOutOfRange) {
  TakeCalls();
  driver->ShiftAddress(0x5555, 0);
  driver->ShiftAddress(0x5555, 33);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(QuorvinTest, AddressShiftKeepsTheOtherDataBitsOfTheLastByteWritten) {
  driver->WriteData(0xAA);
  driver->ShiftAddress(0x5555, 24);
  std::set<std::int32_t> dataValues;
  for (const std::int32_t value : fake::State().WrittenValues(kData)) {
    dataValues.insert(value);
  }
  dataValues.erase(0x00);  // from the construction reset
  EXPECT_EQ(dataValues, (std::set<std::int32_t>{Byte(0xA8), Byte(0xA9), Byte(0xAA), Byte(0xAB)}));
}

TEST_F(QuorvinTest, ReadDataLoadsThenSamplesBeforeEachPulse) {
  TakeCalls();
  // 0xA5 = 1010 0101, most significant bit first; a low status bit 6 is a 1.
  for (const int bit : {1, 0, 1, 0, 0, 1, 0, 1}) {
    fake::State().statusSequence.push_back(bit == 1 ? 0xBF : 0x40);
  }
  EXPECT_EQ(driver->ReadData(), 0xA5);

  std::vector<PortCall> expected = {Out(kControl, 0x09), Out(kData, 0x02), Out(kData, 0x06),
                                    Out(kData, 0x02), Out(kData, 0x00)};
  for (const int bit : {1, 0, 1, 0, 0, 1, 0, 1}) {
    expected.push_back(In(kStatus, bit == 1 ? 0xBF : 0x40));
    expected.push_back(Out(kData, 0x04));
    expected.push_back(Out(kData, 0x00));
  }
  EXPECT_EQ(TakeCalls(), expected);
}

TEST_F(QuorvinTest, ReadDataLooksOnlyAtStatusBit6) {
  for (const auto& [status, byte] : std::vector<std::pair<std::int32_t, int>>{
           {0x00, 0xFF}, {0x40, 0x00}, {0xFF, 0x00}, {0xBF, 0xFF}}) {
    fake::State().status = status;
    EXPECT_EQ(driver->ReadData(), byte) << "status " << status;
  }
}

// The byte replaces whatever the data register held, bits set and clear
// alike.
TEST_F(QuorvinTest, WriteDataSwitchesToParallelModeAndPresentsTheByte) {
  for (const auto& [before, byte] :
       std::vector<std::pair<unsigned int, unsigned int>>{{0x55, 0xAA}, {0xFF, 0x00}}) {
    driver->ModifyPort(0, static_cast<unsigned short>(0xFF00 + before));
    TakeCalls();
    driver->WriteData(static_cast<unsigned char>(byte));
    EXPECT_EQ(TakeCalls(), (std::vector<PortCall>{Out(kControl, 0x0B), Out(kData, Byte(byte))}))
        << "over " << before;
  }
}

// A library that lacks PortOut or PortIn makes the driver not ready; calling
// the entry point it has would still touch the port, and the missing one is
// not there to call.
class QuorvinWithoutEntryPoint : public ::testing::TestWithParam<const char*> {};

TEST_P(QuorvinWithoutEntryPoint, EveryOperationLeavesThePortAlone) {
  fake::Platform& fake = fake::State();
  fake.exportedNames.erase(GetParam());
  // Read through the library, this status would assemble 0xFF, not the 0x00
  // of an absent port's lines.
  fake.status = 0x00;
  {
    Quorvin driver(0x378);
    driver.ModifyPort(0, 0x00FF);
    driver.ModifyPort(2, 0xFF04);
    driver.ShiftAddress(0x5555, 24);
    driver.WriteData(0xAA);
    // Status bit 6 high reads as a 0 bit, so eight 0xFF readings assemble 0x00.
    EXPECT_EQ(driver.ReadData(), 0x00);
    EXPECT_EQ(driver.Initialize(), kPortLibraryUnusable);
  }
  EXPECT_TRUE(fake.portCalls.empty()) << fake.portCalls.size() << " port calls";
  EXPECT_EQ(fake.forbiddenCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(MissingEntryPoint, QuorvinWithoutEntryPoint,
                         ::testing::Values("PortOut", "PortIn"),
                         [](const auto& test) { return std::string("Without") + test.param; });

TEST(QuorvinPortArguments, AddressesAndBytesArriveSignExtended) {
  fake::Platform& fake = fake::State();
  Quorvin driver(0xFFFE);
  driver.ModifyPort(0, 0xFF00 + 0x80);
  driver.ModifyPort(2, 0xFF00 + 0x7F);
  const std::vector<PortCall> writes = fake.Writes();
  ASSERT_GE(writes.size(), 2U);
  EXPECT_EQ(writes[writes.size() - 2], Out(-2, -128));
  EXPECT_EQ(writes.back(), Out(0, 0x7F)) << "base + 2 wraps to port 0 in 16 bits";
}

}  // namespace
