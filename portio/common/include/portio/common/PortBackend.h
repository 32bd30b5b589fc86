// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace portio {

/// Ends the run with one line for the user. In a library it does not return
/// (EndRun); when it does (in tests), the backend stays stopped.
using RunStopper = std::function<void(const std::string& message)>;

/// What stands behind the entry points of one "io" library: byte-wide access
/// to the three registers of one parallel port, data at its base, status at
/// base + 1 and control at base + 2. Each library says where its registers
/// are and how it reaches them; the rule for a run that stops is this one.
///
/// Every library keeps the same rule for any other port: the access stops
/// the run, with one line on standard error that names the port. A port the
/// library does not drive has nothing behind it that could answer, and a run
/// that went on would report on accesses that never happened. Once the run
/// is stopped, no access reaches the port and every read gives 0xFF, the
/// lines of an undriven bus.
class PortBackend {
 public:
  explicit PortBackend(RunStopper stopRun) : stop(std::move(stopRun)) {}
  virtual ~PortBackend() {}
  PortBackend(const PortBackend&) = delete;
  PortBackend& operator=(const PortBackend&) = delete;

  /// Readies the port for accesses, the first of them at `firstPort`, before
  /// anything else of the run is set up. A library that cannot reach its port
  /// says why and stops the run here.
  virtual void Prepare(std::uint16_t firstPort) { static_cast<void>(firstPort); }

  /// Puts `value` on the register at `port`; a write to the status register,
  /// which is an input, changes no line. Nothing once the run is stopped.
  void Write(std::uint16_t port, std::uint8_t value) {
    if (!stopped) {
      WriteRegister(port, value);
    }
  }

  /// The lines of the register at `port` as they stand: the data latch, the
  /// status inputs, or the control lines. 0xFF once the run is stopped,
  /// including by this read.
  std::uint8_t Read(std::uint16_t port) {
    if (stopped) {
      return kUndrivenBus;
    }
    const std::uint8_t value = ReadRegister(port);
    return stopped ? kUndrivenBus : value;
  }

  bool Stopped() const { return stopped; }

 protected:
  /// Stops the run with `message`; from here on no access reaches the port.
  void StopRun(const std::string& message) {
    stopped = true;
    stop(message);
  }

 private:
  static constexpr std::uint8_t kUndrivenBus = 0xFF;

  /// The library's own write and read of the register at `port`, called
  /// only while the run goes on. Either may stop the run.
  virtual void WriteRegister(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint8_t ReadRegister(std::uint16_t port) = 0;

  RunStopper stop;
  bool stopped = false;
};

/// Provided by each library: its port, made at the first access. A library
/// whose settings are wrong says why on standard error and ends the process
/// here, before any port is touched.
PortBackend& ActiveBackend();

}  // namespace portio
