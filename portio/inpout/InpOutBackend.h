#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "InpOutCalls.h"
#include "PortBackend.h"

namespace inpout {

/// Ends the run with one line for the user. In the library it does not
/// return; when it does (in tests), no port is touched after it.
using RunStopper = std::function<void(const std::string& message)>;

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
  InpOutBackend(InpOutCalls& calls, const char* baseSetting, RunStopper stopRun);

  /// Reads the setting and makes InpOut ready, so that a port that cannot be
  /// had stops the run before anything else is set up. No port is touched.
  void Prepare(std::uint16_t firstPort) override;
  void Write(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t Read(std::uint16_t port) override;

 private:
  /// The I/O port that the program's `port` stands for, making InpOut ready
  /// first on the first access; nothing once the run is stopped.
  std::optional<std::uint16_t> Reach(std::uint16_t port);
  bool Open();
  void Stop(const std::string& message);

  InpOutCalls& inpOut;
  std::optional<std::string> setting;  ///< QUORVIN_PORT_BASE, when set
  RunStopper stop;
  std::uint16_t base = 0;
  bool open = false;
  bool stopped = false;
};

}  // namespace inpout
