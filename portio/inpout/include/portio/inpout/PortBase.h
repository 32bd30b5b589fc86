// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace inpout {

/// The setting that names the I/O base of the parallel port to drive.
constexpr const char* kPortBaseSetting = "QUORVIN_PORT_BASE";

/// The base the program drives, and the one used when the setting is not set:
/// the first parallel port of a PC.
constexpr std::uint16_t kProgramBase = 0x378;

/// The lowest base taken: the ports below it belong to the PC's own chips
/// (the DMA and interrupt controllers, the timer, the keyboard controller),
/// which a write meant for a printer port could stop the machine with.
constexpr std::uint16_t kLowestBase = 0x100;

/// The highest base taken: its control register, at base + 2, is the last
/// I/O port.
constexpr std::uint16_t kHighestBase = 0xFFFD;

/// The base `setting` names (null or empty: kProgramBase): an address, 0x or
/// 0X and hexadecimal digits, from kLowestBase to kHighestBase. Nothing for
/// any other value: digits without 0x are not read as decimal, since 0378
/// read so is a port of another device.
std::optional<std::uint16_t> ReadPortBase(const char* setting);

/// The base that `setting`, hexadecimal digits without 0x as Device Manager
/// shows an I/O range ("0378", "D010"), stands for; nothing for a value with
/// 0x, for one that is not only hexadecimal digits, or for a base outside
/// kLowestBase to kHighestBase.
std::optional<std::uint16_t> BaseWithoutPrefix(std::string_view setting);

}  // namespace inpout
