// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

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

/// The base `setting` names (null or empty: kProgramBase), in decimal digits
/// or hexadecimal digits after 0x; nothing for any other value, or for a base
/// outside kLowestBase to kHighestBase.
std::optional<std::uint16_t> ReadPortBase(const char* setting);

}  // namespace inpout
