// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

#include "driver/ProgrammerDriver.h"

/// The Quorvin flash programmer on a PC parallel port: the data register at
/// the base port, status at base + 1, control at base + 2. Addresses go out
/// serially, read-back data come in serially on a status line, and bytes to be
/// written go out in parallel on the data lines.
///
/// When the port library is not usable the driver touches no port: its
/// writes do nothing and every status read gives 0xFF, as an absent port does.
class Quorvin : public ProgrammerDriver {
 public:
  /// Measures the cost of one counter reading, loads the port library and,
  /// when it is usable, puts the three registers in their reset state (data
  /// 0x00, status 0x00, control parked).
  explicit Quorvin(int basePort);

  /// Parks the control register (when the port is usable) and releases the
  /// port library.
  ~Quorvin() override;

  Quorvin(const Quorvin&) = delete;
  Quorvin& operator=(const Quorvin&) = delete;

  void Delay(unsigned int microseconds) override;
  void ModifyPort(int registerIndex, unsigned short word) override;
  void ShiftAddress(unsigned int value, unsigned char bitCount) override;
  unsigned char ReadData() override;
  void WriteData(unsigned char value) override;

  /// Runs the bring-up sequence and leaves data 0x00 and control parked.
  /// Returns kPortLibraryUnusable without touching the port when it is not
  /// usable, else kProgrammerReady.
  int Initialize() override;

 private:
  void WritePort(int registerIndex, unsigned char value);
  unsigned char ReadStatus();
  unsigned char* Shadow(int registerIndex);

  std::int32_t readyState = kPortLibraryUnusable;
  std::int32_t basePort = 0;
  std::uint8_t dataShadow = 0;
  std::uint8_t statusShadow = 0;
  std::uint8_t controlShadow = 0;
  std::int64_t counterFrequency = 0;
  std::uint32_t counterOverhead = 0;
};
