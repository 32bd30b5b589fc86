#include <gtest/gtest.h>

#include "app/ProbeReport.h"

namespace {

TEST(ProbeReportTest, PrintsTheLowByteFirstAsUpperCaseHex) {
  EXPECT_EQ(ProbeReportLine(1, 0x071F), "#1: [00]=0x1F; [01]=0x07\n");
  EXPECT_EQ(ProbeReportLine(2, 0x0000), "#2: [00]=0x00; [01]=0x00\n");
  EXPECT_EQ(ProbeReportLine(3, 0xFFFF), "#3: [00]=0xFF; [01]=0xFF\n");
  EXPECT_EQ(ProbeReportLine(3, 0xA00B), "#3: [00]=0x0B; [01]=0xA0\n");
}

}  // namespace
