// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

/// A 256 KiB JEDEC-style flash chip as seen on its bus: reads return the
/// array, or the identification data while in identification mode, and
/// writes are command cycles.
///
/// Commands (each preceded by the unlock cycles 0xAA to 0x5555, 0x55 to 0x2AAA):
///   0x90 to 0x5555  enter identification mode
///   0xF0 to 0x5555  leave identification mode (0xF0 alone, to any address,
///                   does too)
///   0x80 to 0x5555, unlock, 0x40 to 0x5555  lock the top block
/// A cycle out of order drops the sequence.
///
/// In identification mode the two lowest address bits select what a read
/// returns: 0 the manufacturer byte, 1 the device byte, 2 the lock status of
/// the block containing the address (0x00 unlocked, 0x01 locked).
class SimulatedFlash {
 public:
  static constexpr std::uint32_t kSize = 256 * 1024;
  static constexpr std::uint32_t kBlockSize = 16 * 1024;
  static constexpr std::uint32_t kBlockCount = kSize / kBlockSize;
  static constexpr std::uint8_t kErased = 0xFF;

  SimulatedFlash(std::uint8_t manufacturerId, std::uint8_t deviceId);

  std::uint8_t Read(std::uint32_t address) const;
  void Write(std::uint32_t address, std::uint8_t value);

  bool InIdentificationMode() const { return identificationMode; }
  bool BlockLocked(std::uint32_t address) const;

 private:
  enum class Step { Idle, Unlock1, Unlocked, Setup, SetupUnlock1, SetupUnlocked };

  /// Takes one cycle in the current step of a command sequence; false when it
  /// does not belong there.
  bool Advance(std::uint32_t offset, std::uint8_t value);
  /// Moves on to `next` when the cycle `matches`.
  bool Expect(bool matches, Step next);

  std::uint8_t manufacturer;
  std::uint8_t device;
  std::vector<std::uint8_t> array;
  std::array<bool, kBlockCount> locked{};
  bool identificationMode = false;
  Step step = Step::Idle;
};

}  // namespace sim
