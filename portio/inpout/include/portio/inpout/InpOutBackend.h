// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "portio/common/PortBackend.h"
#include "portio/inpout/InpOutCalls.h"

namespace inpout {

/// Port access on one parallel port through InpOut. The program's three
/// registers, 0x378 to 0x37A, are put on the port at the base the setting
/// names (0x378 when it is not set). The first access reads the setting and
/// makes InpOut ready; data and control writes then go to the port as they
/// are, and a write to the status register, an input, is dropped. A bad
/// setting, an InpOut that is not ready or any other port stops the run, and
/// from then on no access reaches the port.
class InpOutBackend : public portio::PortBackend {
 public:
  /// `baseSetting`: the value of QUORVIN_PORT_BASE, null when not set.
  InpOutBackend(InpOutCalls& calls, const char* baseSetting, portio::RunStopper stopRun);

  /// Reads the setting and makes InpOut ready, so that a port that cannot be
  /// had stops the run before anything else is set up. No port is touched.
  void Prepare(std::uint16_t firstPort) override;

 private:
  void WriteRegister(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t ReadRegister(std::uint16_t port) override;

  /// The I/O port that the program's `port` stands for, making InpOut ready
  /// first on the first access; nothing once the run is stopped.
  std::optional<std::uint16_t> Reach(std::uint16_t port);
  bool Open();

  InpOutCalls& inpOut;
  std::optional<std::string> setting;  ///< QUORVIN_PORT_BASE, when set
  std::uint16_t base = 0;
  bool open = false;
};

}  // namespace inpout
