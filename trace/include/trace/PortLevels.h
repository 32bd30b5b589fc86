// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

#include "trace/PortAccess.h"

namespace trace {

/// What the three registers hold after some accesses; -1 until the trace
/// shows a byte. The status register is known only from its reads: a write
/// to it changes no line.
struct RegisterLevels {
  int data = -1;
  int status = -1;
  int control = -1;

  /// Takes in one access.
  void Apply(const PortAccess& access);
};

/// Which lines a waveform shows: the register bits by their role, or the
/// levels on the 25-pin connector.
enum class SignalView { Registers, Pins };

/// What a signal takes part in, as a viewer groups the lines: the address
/// shift, a write cycle's byte and strobe, a read cycle's clock and
/// read-back, and the lines of no cycle.
enum class SignalGroup { Address, Write, Read, Control, Status };

/// One signal of a waveform: its name, width in bits and group.
struct Signal {
  std::string name;
  int width = 1;
  SignalGroup group = SignalGroup::Control;
};

/// The signals of `view`, in the order they are shown.
const std::vector<Signal>& Signals(SignalView view);

/// The value of signal `index` of `view` in `levels`: a string of `width`
/// characters '0', '1' or 'x' (unknown), most significant bit first.
std::string SignalValue(SignalView view, std::size_t index, const RegisterLevels& levels);

}  // namespace trace
