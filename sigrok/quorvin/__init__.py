# SPDX-License-Identifier: MIT

# The description PulseView shows, which it wraps to its own width: a paragraph
# a line, since a line break within one would break its lines twice.
'''
The Quorvin flash-memory programmer on a PC parallel port, seen at the pins of its 25-pin cable.

The PC shifts a 24-bit chip address out on data pin 3 (D1), clocked by pin 2 (D0) rising. A pulse on pin 4 (D2) with pin 3 high loads a byte from the chip into the programmer's read-back register; each further pulse on pin 4 shifts it, and its top bit shows on pin 10, low for a 1. The PC samples pin 10 before each of the eight shift pulses. For a write, pin 14 goes low (parallel mode): pins 2 to 9 then carry the byte and clock nothing, and pin 17 rising (the write strobe) writes the byte to the chip at the shifted address.

The decoder shows the address bits and read-back samples, the address shifts, loads, read-back bytes and parallel bytes with their strobes, the chip bus cycles, and the JEDEC-style chip commands built from them.

The channel ids are the signal names of `quorvin-trace vcd --pins`, whose VCD lists its signals in the decoder's channel order: it decodes with no channel map. An analyzer's own capture maps each channel to the analyzer's channel on its pin (pin2_d0=D0:pin3_d1=D1:...). Pin 16 (chip access) is optional.
'''

from .pd import Decoder
