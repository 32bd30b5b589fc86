// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "app/ProbeReport.h"

namespace {

// Pins the exact text of a probe's report line and of the message for a chip that did not answer.
// A result keeps the first byte in its low half, so 0x071F prints 0x1F and then 0x07. The message
// depends on the whole 16-bit result: one byte of zeros or ones is not enough.
TEST(ProbeReportTest, PrintsTheLowByteFirstAsUpperCaseHex) {
  EXPECT_EQ(ProbeReportLine(1, 0x071F), "#1: [00]=0x1F; [01]=0x07\n");
  EXPECT_EQ(ProbeReportLine(2, 0x0000), "#2: [00]=0x00; [01]=0x00\n");
  EXPECT_EQ(ProbeReportLine(3, 0xFFFF), "#3: [00]=0xFF; [01]=0xFF\n");
  EXPECT_EQ(ProbeReportLine(3, 0xA00B), "#3: [00]=0x0B; [01]=0xA0\n");
}

// An empty message means that the identification counts as an answer.
struct IdentificationCase : testing_support::NamedCase {
  ProbeResult identification;
  std::string message;
};

class NoChipAnsweredTest : public ::testing::TestWithParam<IdentificationCase> {};

TEST_P(NoChipAnsweredTest, IsSaidOnlyWhenBothIdBytesAreAllZerosOrAllOnes) {
  EXPECT_EQ(NoChipAnsweredMessage(GetParam().identification), GetParam().message);
}

const std::string kCheck = "): check the programmer's power, its cable and the port\n";

// 0x00FF and 0xFF00 guard against testing each byte on its own, and 0x4545 against taking two
// equal bytes for silence.
INSTANTIATE_TEST_SUITE_P(
    Identification, NoChipAnsweredTest,
    ::testing::Values(
        IdentificationCase{"AllZeros", 0x0000,
                           "quorvin-probe: no chip answered (#1 read 0x00 0x00" + kCheck},
        IdentificationCase{"AllOnes", 0xFFFF,
                           "quorvin-probe: no chip answered (#1 read 0xFF 0xFF" + kCheck},
        IdentificationCase{"TheSimulatedChip", 0x45DA, ""},
        IdentificationCase{"ManufacturerOne", 0x4501, ""},
        IdentificationCase{"ManufacturerOneDeviceZero", 0x0001, ""},
        IdentificationCase{"ZeroManufacturerOfADevice", 0x4500, ""},
        IdentificationCase{"OnesThenZeros", 0x00FF, ""},
        IdentificationCase{"ZerosThenOnes", 0xFF00, ""},
        IdentificationCase{"AlikeButAnswered", 0x4545, ""}),
    testing_support::CaseName{});

}  // namespace
