// SPDX-License-Identifier: MIT

#include "driver/Quorvin.h"

#include <algorithm>
#include <limits>

#include "driver/PortLibrary.h"
#include "driver/PortLines.h"
#include "platform/Counter.h"
#include "portio/PortIoAbi.h"

namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

/// Lets the programmer's supply and logic settle after the first control write.
constexpr unsigned int kPowerUpSettleMicroseconds = 15000;

/// What a status read gives where no port answers.
constexpr unsigned char kAbsentPortStatus = 0xFF;

constexpr unsigned char LowByte(unsigned int word) {
  return static_cast<unsigned char>(word & 0xFF);
}
constexpr unsigned char HighByte(unsigned int word) {
  return static_cast<unsigned char>((word >> 8) & 0xFF);
}

// The port is usable only when the library loaded and exports the presence
// marker and both calls the driver makes; a missing entry point is never
// called.
bool PortLibraryUsable(int loadResult) {
  return loadResult == 0 && PortLibraryEntry(PortEntry::IsDriverInstalled) != nullptr &&
         PortOutEntry() != nullptr && PortInEntry() != nullptr;
}

/// Back-to-back counter readings compared to find the cost of one reading.
constexpr int kOverheadPairs = 5;

// The cost of one counter reading, in ticks. The process's first reading pays
// for cold caches (and, on some systems, for mapping the clock) and is left
// out; of the pairs after it the cheapest counts, since a pair the scheduler
// interrupted would take microseconds off every wait.
std::uint32_t MeasureCounterOverhead() {
  static_cast<void>(platform::ReadCounter());
  std::uint32_t smallest = std::numeric_limits<std::uint32_t>::max();
  for (int pair = 0; pair < kOverheadPairs; ++pair) {
    // The low 32 bits are enough for so short a difference, and their
    // difference stays right across a wrap.
    const auto first = static_cast<std::uint32_t>(platform::ReadCounter());
    const auto second = static_cast<std::uint32_t>(platform::ReadCounter());
    smallest = std::min(smallest, static_cast<std::uint32_t>(second - first));
  }
  return smallest;
}

}  // namespace

Quorvin::Quorvin(int port) : basePort(port) {
  counterFrequency = platform::CounterFrequency();
  counterOverhead = MeasureCounterOverhead();

  readyState = PortLibraryUsable(LoadPortLibrary()) ? kProgrammerReady : kPortLibraryUnusable;
  if (readyState != kProgrammerReady) {
    return;
  }
  dataShadow = 0x00;
  WritePort(kDataRegister, dataShadow);
  statusShadow = 0x00;
  WritePort(kStatusRegister, statusShadow);
  controlShadow = static_cast<std::uint8_t>(kControlParked);
  WritePort(kControlRegister, controlShadow);
  controlShadow = static_cast<std::uint8_t>(controlShadow & ~kControlChipAccess);
  WritePort(kControlRegister, controlShadow);
}

Quorvin::~Quorvin() {
  if (readyState == kProgrammerReady) {
    controlShadow =
        static_cast<std::uint8_t>((controlShadow & ~kControlParallelMode) | kControlParked);
    WritePort(kControlRegister, controlShadow);
    controlShadow = static_cast<std::uint8_t>(controlShadow & ~kControlChipAccess);
    WritePort(kControlRegister, controlShadow);
  }
  UnloadPortLibrary();
}

void Quorvin::Delay(unsigned int microseconds) {
  // The product is formed without overflow in 64 bits; the counter read that
  // starts the wait is already part of it, hence the overhead comes off.
  const auto product = static_cast<std::int64_t>(static_cast<std::uint64_t>(microseconds) *
                                                 static_cast<std::uint64_t>(counterFrequency));
  const std::int64_t ticks = product / kMicrosecondsPerSecond;
  const std::int64_t target = ticks - static_cast<std::int64_t>(counterOverhead);
  const std::int64_t start = platform::ReadCounter();
  while (platform::ReadCounter() - start < target) {
  }
}

void Quorvin::ModifyPort(int registerIndex, unsigned short word) {
  unsigned char* const shadow = Shadow(registerIndex);
  if (shadow == nullptr) {
    return;
  }
  *shadow = static_cast<unsigned char>((*shadow & ~HighByte(word)) | LowByte(word));
  WritePort(registerIndex, *shadow);
}

void Quorvin::ShiftAddress(unsigned int value, unsigned char bitCount) {
  if (bitCount < 1 || bitCount > 32) {
    return;
  }
  ModifyPort(kControlRegister, ClearBits(kControlParallelMode));
  for (int bit = bitCount - 1; bit >= 0; --bit) {
    const bool one = ((value >> bit) & 1U) != 0;
    ModifyPort(kDataRegister, one ? SetBits(kDataAddressBit) : ClearBits(kDataAddressBit));
    // The programmer takes the address bit on the rising edge of the clock.
    ModifyPort(kDataRegister, ClearBits(kDataAddressClock));
    ModifyPort(kDataRegister, SetBits(kDataAddressClock));
  }
  ModifyPort(kDataRegister, ClearBits(kDataAddressClock | kDataAddressBit));
}

unsigned char Quorvin::ReadData() {
  ModifyPort(kControlRegister, ClearBits(kControlParallelMode));
  // A read clock pulse with the address bit line high loads the read-back
  // register from the chip at the shifted address.
  ModifyPort(kDataRegister, SetBits(kDataAddressBit));
  ModifyPort(kDataRegister, SetBits(kDataReadClock));
  ModifyPort(kDataRegister, ClearBits(kDataReadClock));
  ModifyPort(kDataRegister, ClearBits(kDataAddressBit));

  // Each bit is sampled before the pulse that shifts the next one out.
  unsigned char result = 0;
  for (int bit = 7; bit >= 0; --bit) {
    const unsigned char status = ReadStatus();
    ModifyPort(kDataRegister, SetBits(kDataReadClock));
    ModifyPort(kDataRegister, ClearBits(kDataReadClock));
    if ((status & kStatusReadBackInverted) == 0) {
      result = static_cast<unsigned char>(result | (1U << bit));
    }
  }
  return result;
}

void Quorvin::WriteData(unsigned char value) {
  ModifyPort(kControlRegister, SetBits(kControlParallelMode));
  ModifyPort(kDataRegister, ReplaceWith(value));
}

int Quorvin::Initialize() {
  if (readyState == kPortLibraryUnusable) {
    return kPortLibraryUnusable;
  }
  statusShadow = 0;
  controlShadow = 0;
  dataShadow = 0;
  ModifyPort(kControlRegister, SetBits(kControlChipAccess));
  Delay(kPowerUpSettleMicroseconds);
  // Both status readings are taken as the programmer expects them, but nothing
  // known about its answer would tell a working one from a faulty one.
  static_cast<void>(ReadStatus());
  ModifyPort(kDataRegister, SetBits(kDataAddressClock));
  static_cast<void>(ReadStatus());
  ModifyPort(kControlRegister, ClearThenSet(kControlParallelMode, kControlParked));
  ModifyPort(kDataRegister, ClearBits(kDataAddressClock));
  ModifyPort(kControlRegister, ClearBits(kControlChipAccess));
  return kProgrammerReady;
}

void Quorvin::WritePort(int registerIndex, unsigned char value) {
  // Without a usable library there is no port to write to, and a missing
  // entry point is never called.
  if (readyState != kProgrammerReady) {
    return;
  }
  PortOutEntry()(portio::PortArgument(basePort + registerIndex), portio::ByteArgument(value));
}

unsigned char Quorvin::ReadStatus() {
  // An I/O address that nothing answers reads with every line floating high.
  if (readyState != kProgrammerReady) {
    return kAbsentPortStatus;
  }
  const std::int32_t value = PortInEntry()(portio::PortArgument(basePort + kStatusRegister));
  return static_cast<unsigned char>(value & 0xFF);
}

unsigned char* Quorvin::Shadow(int registerIndex) {
  switch (registerIndex) {
    case kDataRegister:
      return &dataShadow;
    case kStatusRegister:
      return &statusShadow;
    case kControlRegister:
      return &controlShadow;
    default:
      return nullptr;
  }
}
