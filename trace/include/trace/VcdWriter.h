// SPDX-License-Identifier: MIT

#pragma once

// Writes a port trace as an IEEE 1364 Value Change Dump, timescale 1 ns,
// time 0 at the first access, for GTKWave, PulseView and sigrok-cli.
//
// Register view, one signal per register bit the programmer uses:
//   address_clock   data bit 0     address_data   data bit 1
//   read_clock      data bit 2     data           the data register, 8 bits
//   hold            control bit 0  parallel_mode  control bit 1
//   chip_access     control bit 2  write_strobe   control bit 3
//   read_back       status bit 6 (a low line is a 1 bit read back)
//
// Pin view, the levels on the 25-pin connector, every signal one bit, in the
// order of the sigrok decoder's channels (so that sigrok-cli needs no
// channel map) and then the two lines the decoder does not use:
//   pin2_d0 .. pin9_d7   D0..D7, not inverted (pins 2, 3, 4 are the address
//                        clock, address data and read clock)
//   pin10_read_back      S6, not inverted
//   pin14_parallel_mode  C1, inverted
//   pin17_write_strobe   C3, inverted
//   pin16_chip_access    C2, not inverted
//   pin1_hold            C0, inverted by the port
//   pin11_busy           S7, inverted by the port between pin and register
//
// A line is 'x' until the trace shows its register; the status lines are
// known only from status reads. Accesses that share a timestamp (a coarse
// counter) are spread 1 ns apart, so that every edge shows.

#include <cstdint>
#include <ostream>
#include <vector>

#include "trace/PortAccess.h"
#include "trace/PortLevels.h"

namespace trace {

void WriteVcd(const std::vector<PortAccess>& accesses, SignalView view, std::ostream& out);

/// How long after the last access the dump ends.
constexpr std::int64_t kTailNanoseconds = 1000000;

/// The time each access is shown at: nanoseconds since the first access,
/// moved on by 1 ns where it would not be later than the one before.
std::vector<std::int64_t> ShownTimes(const std::vector<PortAccess>& accesses);

}  // namespace trace
