#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chip/FlashChip.h"
#include "chip/Probes.h"
#include "driver/ProgrammerDriver.h"

namespace {

/// A driver that turns what the chip layer asks of it back into chip cycles:
/// "W 5555 AA" for a write cycle, "R 00002" for a read cycle, "D 20000" for a
/// wait outside a cycle, "BeginAccess" and "EndAccess". Anything else shows
/// up as an unknown call and fails the comparison.
class CycleRecordingDriver : public ProgrammerDriver {
 public:
  explicit CycleRecordingDriver(std::map<unsigned int, unsigned char> chipBytes)
      : bytes(std::move(chipBytes)) {}

  void Delay(unsigned int microseconds) override { Call("delay " + std::to_string(microseconds)); }
  void ModifyPort(int registerIndex, unsigned short word) override {
    char text[32];
    std::snprintf(text, sizeof text, "port %d %04X", registerIndex, word);
    Call(text);
  }
  void ShiftAddress(unsigned int value, unsigned char bitCount) override {
    char text[32];
    std::snprintf(text, sizeof text, "shift %05X %u", value, static_cast<unsigned int>(bitCount));
    Call(text);
    address = value;
  }
  unsigned char ReadData() override {
    Call("read");
    return bytes.count(address) != 0 ? bytes.at(address) : 0xEE;
  }
  void WriteData(unsigned char value) override {
    char text[32];
    std::snprintf(text, sizeof text, "data %02X", static_cast<unsigned int>(value));
    Call(text);
  }
  int Initialize() override { return 1; }

  std::vector<std::string> Cycles() const {
    std::vector<std::string> cycles;
    std::size_t i = 0;
    const auto matches = [this, &i](std::vector<std::string> pattern) {
      for (std::size_t k = 0; k < pattern.size(); ++k) {
        // A word alone stands for that call with any arguments.
        const bool wordAlone = pattern[k].find(' ') == std::string::npos;
        if (i + k >= calls.size() ||
            !(calls[i + k] == pattern[k] ||
              (wordAlone && calls[i + k].rfind(pattern[k] + " ", 0) == 0))) {
          return false;
        }
      }
      return true;
    };
    while (i < calls.size()) {
      const std::string& call = calls[i];
      if (matches({"shift", "data", "port 2 0008", "delay 1", "port 2 0800", "port 2 0200"}) &&
          call.substr(12) == "24") {
        cycles.push_back("W " + call.substr(6, 5) + " " + calls[i + 1].substr(5));
        i += 6;
      } else if (matches({"shift", "read"}) && call.substr(12) == "24") {
        cycles.push_back("R " + call.substr(6, 5));
        i += 2;
      } else if (matches({"port 2 0004", "delay 10"})) {
        cycles.push_back("BeginAccess");
        i += 2;
      } else if (matches({"port 2 0209", "delay 10", "port 2 0400"})) {
        cycles.push_back("EndAccess");
        i += 3;
      } else if (matches({"delay"})) {
        cycles.push_back("D " + call.substr(6));
        i += 1;
      } else {
        cycles.push_back("unknown call: " + call);
        i += 1;
      }
    }
    return cycles;
  }

  void Forget() { calls.clear(); }

 private:
  void Call(const std::string& text) { calls.push_back(text); }

  std::map<unsigned int, unsigned char> bytes;
  unsigned int address = 0;
  std::vector<std::string> calls;
};

const std::vector<std::string> kProbe1Cycles = {
    "BeginAccess", "W 05555 AA", "W 02AAA 55", "W 05555 F0",
    "D 20000",                                             // leave identification mode
    "W 05555 AA",  "W 02AAA 55", "W 05555 90", "D 20000",  // enter it
    "R 00000",     "R 00001"};

const std::vector<std::string> kProbe2Cycles = {
    "R 00002",    "R 3FFF2",    "W 05555 AA", "W 02AAA 55", "W 05555 80",
    "W 05555 AA", "W 02AAA 55", "W 05555 40", "W 02AAA AA", "D 20000",
    "W 05555 AA", "W 02AAA 55", "W 05555 F0", "D 20000"};

const std::vector<std::string> kProbe3Cycles = {
    "W 05555 AA", "W 02AAA 55", "W 05555 90", "D 20000", "R 00002",  "R 3FFF2",
    "W 05555 AA", "W 02AAA 55", "W 05555 F0", "D 20000", "EndAccess"};

class ProbesTest : public ::testing::Test {
 protected:
  CycleRecordingDriver driver{{{0x00000, 0x1F}, {0x00001, 0x07}, {0x00002, 0x00}, {0x3FFF2, 0x01}}};
  FlashChip chip{&driver};
};

TEST_F(ProbesTest, EachProbeIsItsCommandCyclesWaitsAndReadsInOrder) {
  EXPECT_EQ(Probe1(chip), 0x071F);
  EXPECT_EQ(driver.Cycles(), kProbe1Cycles);
  driver.Forget();
  EXPECT_EQ(Probe2(chip), 0x0100);
  EXPECT_EQ(driver.Cycles(), kProbe2Cycles);
  driver.Forget();
  EXPECT_EQ(Probe3(chip), 0x0100);
  EXPECT_EQ(driver.Cycles(), kProbe3Cycles);
}

TEST_F(ProbesTest, TheFirstByteReadIsTheLowByte) {
  CycleRecordingDriver swapped{
      {{0x00000, 0x07}, {0x00001, 0x1F}, {0x00002, 0xFF}, {0x3FFF2, 0x80}}};
  FlashChip other(&swapped);
  EXPECT_EQ(Probe1(other), 0x1F07);
  EXPECT_EQ(Probe2(other), 0x80FF);
  EXPECT_EQ(Probe3(other), 0x80FF);
}

}  // namespace
