// SPDX-License-Identifier: MIT

#include "trace/PortLevels.h"

#include "trace/Wiring.h"

namespace trace {

namespace {

enum class Register { Data, Status, Control };

/// Where a one-bit signal comes from, and whether the port inverts it
/// between the register and the pin shown.
struct BitSource {
  Register reg;
  unsigned int mask;
  bool inverted;
};

/// The bit `mask` of `reg` as its pin shows it: inverted where the port's
/// wiring inverts it.
BitSource AtPin(Register reg, unsigned int mask) {
  unsigned int inverted = 0;
  if (reg == Register::Control) {
    inverted = kControlInvertedAtPins;
  } else if (reg == Register::Status) {
    inverted = kStatusInvertedAtPins;
  }
  return {reg, mask, (mask & inverted) != 0};
}

struct SignalSource {
  Signal signal;
  BitSource bit;  ///< unused for the data byte
  bool wholeDataByte;
};

const std::vector<SignalSource>& RegisterSources() {
  static const std::vector<SignalSource> sources = {
      {{"address_clock", 1, SignalGroup::Address}, {Register::Data, kAddressClock, false}, false},
      {{"address_data", 1, SignalGroup::Address}, {Register::Data, kAddressData, false}, false},
      {{"read_clock", 1, SignalGroup::Read}, {Register::Data, kReadClock, false}, false},
      {{"data", 8, SignalGroup::Write}, {Register::Data, 0xFF, false}, true},
      {{"hold", 1, SignalGroup::Control}, {Register::Control, kHold, false}, false},
      {{"parallel_mode", 1, SignalGroup::Write}, {Register::Control, kParallelMode, false}, false},
      {{"chip_access", 1, SignalGroup::Control}, {Register::Control, kChipAccess, false}, false},
      {{"write_strobe", 1, SignalGroup::Write}, {Register::Control, kWriteStrobe, false}, false},
      {{"read_back", 1, SignalGroup::Read}, {Register::Status, kReadBack, false}, false},
  };
  return sources;
}

// In the order of the sigrok decoder's channels, then the two lines it does
// not use: sigrok-cli hands a decoder a capture's channels in their order
// when none is named, so the plain command decodes the pin view.
const std::vector<SignalSource>& PinSources() {
  static const std::vector<SignalSource> sources = [] {
    std::vector<SignalSource> pins;
    for (unsigned int bit = 0; bit < 8; ++bit) {
      // D0 and D1 clock and carry the address, D2 clocks the read-back; the
      // others carry only a written byte's bits.
      const SignalGroup group =
          bit < 2 ? SignalGroup::Address : (bit == 2 ? SignalGroup::Read : SignalGroup::Write);
      pins.push_back({{"pin" + std::to_string(bit + 2) + "_d" + std::to_string(bit), 1, group},
                      AtPin(Register::Data, 1U << bit),
                      false});
    }
    pins.push_back({{"pin10_read_back", 1, SignalGroup::Read}, AtPin(Register::Status, kReadBack),
                    false});
    pins.push_back({{"pin14_parallel_mode", 1, SignalGroup::Write},
                    AtPin(Register::Control, kParallelMode), false});
    pins.push_back({{"pin17_write_strobe", 1, SignalGroup::Write},
                    AtPin(Register::Control, kWriteStrobe), false});
    pins.push_back({{"pin16_chip_access", 1, SignalGroup::Control},
                    AtPin(Register::Control, kChipAccess), false});
    pins.push_back({{"pin1_hold", 1, SignalGroup::Control}, AtPin(Register::Control, kHold), false});
    pins.push_back({{"pin11_busy", 1, SignalGroup::Status}, AtPin(Register::Status, kBusy), false});
    return pins;
  }();
  return sources;
}

const std::vector<SignalSource>& Sources(SignalView view) {
  return view == SignalView::Registers ? RegisterSources() : PinSources();
}

int RegisterValue(Register reg, const RegisterLevels& levels) {
  switch (reg) {
    case Register::Data:
      return levels.data;
    case Register::Status:
      return levels.status;
    case Register::Control:
      return levels.control;
  }
  return -1;
}

}  // namespace

void RegisterLevels::Apply(const PortAccess& access) {
  if (access.port == kDataPort) {
    data = access.value;
  } else if (access.port == kControlPort) {
    control = access.value;
  } else if (access.port == kStatusPort && !access.isWrite) {
    status = access.value;
  }
}

const std::vector<Signal>& Signals(SignalView view) {
  static const auto names = [](SignalView v) {
    std::vector<Signal> signals;
    for (const SignalSource& source : Sources(v)) {
      signals.push_back(source.signal);
    }
    return signals;
  };
  static const std::vector<Signal> registers = names(SignalView::Registers);
  static const std::vector<Signal> pins = names(SignalView::Pins);
  return view == SignalView::Registers ? registers : pins;
}

std::string SignalValue(SignalView view, std::size_t index, const RegisterLevels& levels) {
  const SignalSource& source = Sources(view).at(index);
  const int value = RegisterValue(source.bit.reg, levels);
  if (source.wholeDataByte) {
    if (value < 0) {
      return std::string(8, 'x');
    }
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) {
      bits += ((static_cast<unsigned int>(value) >> bit) & 1U) != 0 ? '1' : '0';
    }
    return bits;
  }
  if (value < 0) {
    return "x";
  }
  const bool high = (static_cast<unsigned int>(value) & source.bit.mask) != 0;
  return (high != source.bit.inverted) ? "1" : "0";
}

}  // namespace trace
