// SPDX-License-Identifier: MIT
//
// The protocol decoder on captures of the kind a logic analyzer takes of real
// hardware, where lines that the trace shows one access apart can move in one
// sample: the programmer answers an edge within nanoseconds, and a slow
// analyzer merges what the PC wrote close together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SigrokCapture.h"

namespace {

using testing_support::DecodeByPosition;
using testing_support::DecodeCapture;
using testing_support::PinCapture;
using testing_support::ProgramResult;
using testing_support::ScratchFolder;
using testing_support::Texts;

constexpr unsigned int kAddressBits = 24;

/// The address bits, most significant first, each clocked by pin 2 rising.
void ShiftAddress(PinCapture& cable, unsigned int address) {
  for (int bit = kAddressBits - 1; bit >= 0; --bit) {
    cable.Set("pin2_d0", 0);
    cable.Set("pin3_d1", static_cast<int>((address >> bit) & 1U));
    cable.Next();
    cable.Set("pin2_d0", 1);
    cable.Next();
  }
  cable.Set("pin2_d0", 0);
  cable.Set("pin3_d1", 0);
  cable.Next();
}

/// A read-back of `value` as the programmer answers it: the register's top
/// bit reaches pin 10 (low for a 1) in the very sample of the load edge and
/// of each shift edge, so the line must be sampled before the edge.
void ReadBack(PinCapture& cable, std::uint8_t value, int samples = 8) {
  const auto lineFor = [](unsigned int register_) { return (register_ & 0x80U) != 0 ? 0 : 1; };
  unsigned int readBack = value;
  cable.Set("pin3_d1", 1);
  cable.Next();
  cable.Set("pin4_d2", 1);
  cable.Set("pin10_read_back", lineFor(readBack));
  cable.Next();
  cable.Set("pin4_d2", 0);
  cable.Next();
  cable.Set("pin3_d1", 0);
  cable.Next();
  for (int sample = 0; sample < samples; ++sample) {
    readBack = (readBack << 1) & 0xFFU;
    cable.Set("pin4_d2", 1);
    cable.Set("pin10_read_back", lineFor(readBack));
    cable.Next();
    cable.Set("pin4_d2", 0);
    cable.Next();
  }
}

/// A parallel write of `value`. With `oneSample`, parallel mode and the byte
/// arrive in one sample.
void WriteByte(PinCapture& cable, std::uint8_t value, bool oneSample = false) {
  cable.Set("pin14_parallel_mode", 0);
  if (!oneSample) {
    cable.Next();
  }
  cable.SetData(value);
  cable.Next();
  cable.Set("pin17_write_strobe", 0);
  cable.Next(1000);
  // The chip takes the byte as the strobe ends.
  cable.Set("pin17_write_strobe", 1);
  cable.Next();
  cable.Set("pin14_parallel_mode", 1);
  cable.Next();
}

void Write(PinCapture& cable, unsigned int address, std::uint8_t value, bool oneSample = false) {
  ShiftAddress(cable, address);
  WriteByte(cable, value, oneSample);
}

void ReadsWithTheLineMovingAtEachEdge(PinCapture& cable) {
  ShiftAddress(cable, 0x00001);
  ReadBack(cable, 0xA5);
  ShiftAddress(cable, 0x3FFF2);
  ReadBack(cable, 0x5A);
}

// 0x55 drives pins 2 and 4, the address and read clocks: in parallel mode
// they clock nothing.
void WritesWithParallelModeAndByteInOneSample(PinCapture& cable) {
  Write(cable, 0x2AAA, 0x55, true);
  Write(cable, 0x5555, 0xF5, true);
}

void CaptureStartedWithinACommand(PinCapture& cable) {
  Write(cable, 0x2AAA, 0x55);
  Write(cable, 0x5555, 0xF0);
  Write(cable, 0x5555, 0xAA);
  Write(cable, 0x2AAA, 0x55);
  Write(cable, 0x5555, 0x90);
}

void CycleOutOfOrderThenACommand(PinCapture& cable) {
  Write(cable, 0x5555, 0xAA);
  Write(cable, 0x5555, 0xAA);
  Write(cable, 0x2AAA, 0x55);
  Write(cable, 0x5555, 0xF0);
}

// (After a byte with bit 2 set the read clock is already high, and a read
// there would not load: the reads follow other bytes.)
void CommandsBrokenByAReadAndByAnotherCycle(PinCapture& cable) {
  Write(cable, 0x5555, 0xAA);
  Write(cable, 0x2AAA, 0x55);
  Write(cable, 0x5555, 0x80);
  ShiftAddress(cable, 0x00000);
  ReadBack(cable, 0xDA);
  Write(cable, 0x5555, 0xAA);
  Write(cable, 0x2AAA, 0x55);
  Write(cable, 0x5555, 0x40);
  Write(cable, 0x5555, 0xAA);
  Write(cable, 0x2AAA, 0x55);
  Write(cable, 0x00000, 0x00);
}

// Chip access is on from the capture's start.
void ReadBackCutShortWithinChipAccess(PinCapture& cable) {
  ShiftAddress(cable, 0x00002);
  ReadBack(cable, 0x01, 3);
  ShiftAddress(cable, 0x00002);
  ReadBack(cable, 0x01);
  cable.Set("pin16_chip_access", 0);
  cable.Next();
}

void WriteThenRead(PinCapture& cable) {
  Write(cable, 0x2AAA, 0xAA);
  ShiftAddress(cable, 0x00001);
  ReadBack(cable, 0xA5);
}

void ReadAtAnAddressWithBothEndBitsSet(PinCapture& cable) {
  ShiftAddress(cable, 0x800001);
  ReadBack(cable, 0xA5);
}

/// The bits of `value`, most significant first, as the decoder shows them.
std::vector<std::string> BitTexts(unsigned int value, unsigned int count) {
  std::vector<std::string> bits;
  for (unsigned int bit = count; bit-- > 0;) {
    bits.push_back(((value >> bit) & 1U) != 0 ? "1" : "0");
  }
  return bits;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

/// The annotations of the cycles and what they are made of.
constexpr char kCycleClasses[] = "write:read:command:warning:access";
constexpr char kOperationClasses[] = "shift:load:read-back:parallel:strobe";
constexpr char kBitClasses[] = "address-bit:sample";

struct CaptureCase {
  const char* name;
  void (*capture)(PinCapture&);
  std::vector<std::string> expected;
  const char* classes = kCycleClasses;
};

const CaptureCase kCaptures[] = {
    {"ReadBackLineMovesWithEachShiftEdge",
     ReadsWithTheLineMovingAtEachEdge,
     {"read 0x00001 -> 0xA5", "read 0x3FFF2 -> 0x5A"}},
    {"ParallelModeAndByteInOneSample",
     WritesWithParallelModeAndByteInOneSample,
     {"write 0x02AAA <- 0x55", "write 0x05555 <- 0xF5"}},
    {"CaptureStartedWithinACommand",
     CaptureStartedWithinACommand,
     {"write 0x02AAA <- 0x55", "write 0x05555 <- 0xF0", "write 0x05555 <- 0xAA",
      "write 0x02AAA <- 0x55", "write 0x05555 <- 0x90", "identification entry (0x90)"}},
    {"CycleOutOfOrderBeginsTheNextCommand",
     CycleOutOfOrderThenACommand,
     {"write 0x05555 <- 0xAA", "write 0x05555 <- 0xAA", "write 0x02AAA <- 0x55",
      "write 0x05555 <- 0xF0", "identification exit (0xF0)"}},
    // A command is known once the next cycle cannot make it a longer one; a
    // read breaks the cycles of a command.
    {"ReadsAndOtherCyclesBreakCommands",
     CommandsBrokenByAReadAndByAnotherCycle,
     {"write 0x05555 <- 0xAA", "write 0x02AAA <- 0x55", "write 0x05555 <- 0x80",
      "read 0x00000 -> 0xDA", "command 0x80", "write 0x05555 <- 0xAA", "write 0x02AAA <- 0x55",
      "write 0x05555 <- 0x40", "command 0x40", "write 0x05555 <- 0xAA", "write 0x02AAA <- 0x55",
      "write 0x00000 <- 0x00", "unlock"}},
    {"ShortReadBackAndChipAccess",
     ReadBackCutShortWithinChipAccess,
     {"read-back ended after 3 of 8 samples", "read 0x00002 -> 0x01", "chip access"}},
    // The strobe, set from the capture's start as at the first write of a
    // run, counts from parallel mode on: 1200 samples of 1 ns.
    {"OperationsOfAWriteAndARead",
     WriteThenRead,
     {"shift 0x002AAA (24 bits)", "write strobe 1.200 us", "parallel byte 0xAA",
      "shift 0x000001 (24 bits)", "load", "read-back 0xA5"},
     kOperationClasses},
    {"AddressBitsAndReadBackSamples", ReadAtAnAddressWithBothEndBitsSet,
     Joined(BitTexts(0x800001, 24), BitTexts(0xA5, 8)), kBitClasses},
};

class HardwareCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(HardwareCapture, DecodesTheCyclesAndCommandsTheChipSaw) {
  PinCapture cable;
  GetParam().capture(cable);
  const ScratchFolder folder;
  const auto vcd = folder.Write("capture.vcd", cable.Vcd());
  EXPECT_EQ(Texts(DecodeCapture(vcd, GetParam().classes)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Captures, HardwareCapture, ::testing::ValuesIn(kCaptures),
                         [](const ::testing::TestParamInfo<CaptureCase>& param) {
                           return std::string(param.param.name);
                         });

// An analyzer's own capture lists its channels in an order of its own (this
// one by name, pin 10 first), and sigrok-cli hands them to the decoder in that
// order unless each is named: nothing decodes, and the decoder says why
// rather than show an empty run.
TEST(HardwareCaptureChannels, ChannelsNotMappedAreNamedAsTheLikelyCause) {
  PinCapture cable;
  WriteThenRead(cable);
  const ScratchFolder folder;
  const ProgramResult result = DecodeByPosition(folder.Write("capture.vcd", cable.Vcd()));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.standardError.find("quorvin: no bus cycle found: is each channel mapped to "
                                      "its line? e.g. -P quorvin:pin2_d0=D0:pin3_d1=D1:... with the capture's "
                                      "own names"),
            std::string::npos)
      << result.standardError;
  EXPECT_NE(result.standardOutput.find("quorvin-1: no bus cycle found"), std::string::npos);
}

}  // namespace
