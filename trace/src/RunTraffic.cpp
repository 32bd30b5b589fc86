// SPDX-License-Identifier: MIT

#include "trace/RunTraffic.h"

#include "trace/BusCycles.h"
#include "trace/Wiring.h"

namespace trace {

namespace {

constexpr int kReadBackSamples = 8;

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
        Cycle(parts[part].cycles[cycle]);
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
        Control((control & ~kParallelMode) | kParkedControl);
        if ((data & kAddressClock) != 0) {
          Data(data & ~kAddressClock);
        }
        Control(control & ~kChipAccess);
        break;
      case ExpectedKind::StatusRead:
        StatusRead();
        break;
      case ExpectedKind::Shift:
        // Clock pulses on their own, the clock left high after the last.
        for (int bit = expected.bitCount - 1; bit >= 0; --bit) {
          if ((data & kAddressClock) != 0) {
            Data(data & ~kAddressClock);
          }
          Data((data & ~kAddressData) | AddressLine(expected.address, bit) | kAddressClock);
        }
        break;
      case ExpectedKind::Write:
        Shift(expected.address);
        Control(control | kParallelMode);
        Data(expected.value);
        // The chip takes the byte as the strobe falls in parallel mode.
        Control(control | kWriteStrobe);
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
    Control(kParkedControl);
    Control(control & ~kChipAccess);
    data = 0;
    control = 0;
  }

  /// A 24-bit address, most significant bit first: each bit set on the
  /// address line, then the clock low and high; then both lines low.
  void Shift(std::uint32_t address) {
    Control(control & ~kParallelMode);
    for (int bit = kAddressBits - 1; bit >= 0; --bit) {
      Data((data & ~kAddressData) | AddressLine(address, bit));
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
    accesses.push_back({true, port, static_cast<std::uint8_t>(value), part, cycle});
  }

  void StatusRead() { accesses.push_back({false, kStatusPort, 0, part, cycle}); }

  std::vector<ExpectedAccess> accesses;
  std::size_t part = 0;
  std::size_t cycle = 0;
  unsigned int data = 0;
  unsigned int control = 0;
};

}  // namespace

std::vector<ExpectedAccess> ExpectedAccesses(const std::vector<RunPart>& parts) {
  return TrafficMaker().Make(parts);
}

}  // namespace trace
