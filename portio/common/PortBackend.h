#pragma once

#include <cstdint>

namespace portio {

/// What stands behind the entry points of one "io" library: byte-wide access
/// to the three registers of one parallel port, data at its base, status at
/// base + 1 and control at base + 2.
///
/// Every library keeps the same rule for any other port: the access stops
/// the run, with one line on standard error that names the port. A port the
/// library does not drive has nothing behind it that could answer, and a run
/// that went on would report on accesses that never happened.
class PortBackend {
 public:
  virtual ~PortBackend() {}

  /// Readies the port for accesses, the first of them at `firstPort`, before
  /// anything else of the run is set up. A library that cannot reach its port
  /// says why and ends the process here.
  virtual void Prepare(std::uint16_t firstPort) { static_cast<void>(firstPort); }

  /// Puts `value` on the register at `port`; a write to the status register,
  /// which is an input, changes no line.
  virtual void Write(std::uint16_t port, std::uint8_t value) = 0;

  /// The lines of the register at `port` as they stand: the data latch, the
  /// status inputs, or the control lines.
  virtual std::uint8_t Read(std::uint16_t port) = 0;
};

/// Provided by each library: its port, made at the first access. A library
/// whose settings are wrong says why on standard error and ends the process
/// here, before any port is touched.
PortBackend& ActiveBackend();

}  // namespace portio
