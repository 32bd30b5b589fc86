#pragma once

#include <cstdint>

namespace portio {

/// What stands behind the entry points of one "io" library: byte-wide access
/// to 16-bit I/O addresses.
class PortBackend {
 public:
  virtual ~PortBackend() {}

  /// Readies the port for accesses, the first of them at `firstPort`, before
  /// anything else of the run is set up. A library that cannot reach its port
  /// says why and ends the process here.
  virtual void Prepare(std::uint16_t firstPort) { static_cast<void>(firstPort); }

  virtual void Write(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint8_t Read(std::uint16_t port) = 0;
};

/// Provided by each library: its port, made at the first access. A library
/// whose settings are wrong says why on standard error and ends the process
/// here, before any port is touched.
PortBackend& ActiveBackend();

}  // namespace portio
