// SPDX-License-Identifier: MIT

#include "trace/RunTraffic.h"

#include "trace/BusCycles.h"
#include "trace/Wiring.h"

namespace trace {

namespace {

/// Makes the accesses cycle by cycle, keeping the data and control levels
/// as the driver's register shadows keep them: each write is the shadow
/// with some bits set or cleared.
class TrafficMaker {
 public:
  std::vector<ExpectedAccess> Make(const std::vector<RunPart>& parts) {
    for (part = 0; part < parts.size(); ++part) {
      for (cycle = 0; cycle < parts[part].cycles.size(); ++cycle) {
        if (part == 0 && cycle == 0) {
          PortReset();
        }
        const ExpectedCycle& expected = parts[part].cycles[cycle];
        Cycle(expected);
        WaitAfterLast(WaitKind::AfterCycle, expected.waitAfterMicroseconds);
      }
    }
    return accesses;
  }

 private:
  void Cycle(const ExpectedCycle& expected) {
    switch (expected.kind) {
      case ExpectedKind::AccessOn:
        Control(control | kChipAccess);
        break;
      case ExpectedKind::AccessOff:
        // Parallel mode off and the control lines parked; the address clock
        // put back low where a pulse left it high; then access drops.
        Control((control & ~kParallelMode) | kParked);
        if ((data & kAddressClock) != 0) {
          Data(data & ~kAddressClock);
        }
        WaitAfterLast(WaitKind::BeforeCycleEnd, expected.waitBeforeEndMicroseconds);
        Control(control & ~kChipAccess);
        break;
      case ExpectedKind::StatusRead:
        StatusRead();
        break;
      case ExpectedKind::Shift:
        // Clock pulses on their own, the clock left high after the last.
        for (bitOnLines = expected.bitCount - 1; bitOnLines >= 0; --bitOnLines) {
          if ((data & kAddressClock) != 0) {
            Data(data & ~kAddressClock);
          }
          Data((data & ~kAddressData) | AddressLine(expected.address, bitOnLines) | kAddressClock);
        }
        break;
      case ExpectedKind::Write:
        Shift(expected.address);
        Control(control | kParallelMode);
        byteOnLines = true;
        Data(expected.value);
        byteOnLines = false;
        // The chip takes the byte as the strobe falls in parallel mode.
        Control(control | kWriteStrobe);
        WaitAfterLast(WaitKind::WriteStrobe, kWriteStrobeMicroseconds);
        Control(control & ~kWriteStrobe);
        Control(control & ~kParallelMode);
        break;
      case ExpectedKind::Read:
        Shift(expected.address);
        Control(control & ~kParallelMode);
        // The load pulse, then each sample before the pulse that shifts the
        // next bit out.
        Data(data | kAddressData);
        Data(data | kReadClock);
        Data(data & ~kReadClock);
        Data(data & ~kAddressData);
        for (int sample = 0; sample < kReadBackSamples; ++sample) {
          StatusRead();
          Data(data | kReadClock);
          Data(data & ~kReadClock);
        }
        break;
    }
  }

  /// The driver's constructor: every register written once, the control
  /// register parked, then chip access cleared in it. The bring-up that
  /// follows starts from shadows of 0.
  void PortReset() {
    Data(0);
    Out(kStatusPort, 0);
    Control(kParked);
    Control(control & ~kChipAccess);
    data = 0;
    control = 0;
  }

  /// A 24-bit address, most significant bit first: each bit set on the
  /// address line, then the clock low and high; then both lines low.
  void Shift(std::uint32_t address) {
    Control(control & ~kParallelMode);
    for (bitOnLines = kAddressBits - 1; bitOnLines >= 0; --bitOnLines) {
      Data((data & ~kAddressData) | AddressLine(address, bitOnLines));
      Data(data & ~kAddressClock);
      Data(data | kAddressClock);
    }
    Data(data & ~(kAddressClock | kAddressData));
  }

  static unsigned int AddressLine(std::uint32_t address, int bit) {
    return ((address >> static_cast<unsigned int>(bit)) & 1U) != 0 ? kAddressData : 0U;
  }

  void Data(unsigned int value) {
    data = value & 0xFFU;
    Out(kDataPort, data);
  }

  void Control(unsigned int value) {
    control = value & 0xFFU;
    Out(kControlPort, control);
  }

  void Out(std::uint16_t port, unsigned int value) {
    accesses.push_back(
        {true, port, static_cast<std::uint8_t>(value), part, cycle, bitOnLines, byteOnLines});
  }

  void StatusRead() { accesses.push_back({false, kStatusPort, 0, part, cycle}); }

  /// The driver waits at least `microseconds` after the access it made last.
  void WaitAfterLast(WaitKind kind, std::uint32_t microseconds) {
    if (microseconds > 0) {
      accesses.back().wait = kind;
      accesses.back().waitMicroseconds = microseconds;
    }
  }

  std::vector<ExpectedAccess> accesses;
  std::size_t part = 0;
  std::size_t cycle = 0;
  /// What the data writes being made carry: an address bit (-1: none), the
  /// chip byte.
  int bitOnLines = -1;
  bool byteOnLines = false;
  unsigned int data = 0;
  unsigned int control = 0;
};

}  // namespace

std::vector<ExpectedAccess> ExpectedAccesses(const std::vector<RunPart>& parts) {
  return TrafficMaker().Make(parts);
}

}  // namespace trace
