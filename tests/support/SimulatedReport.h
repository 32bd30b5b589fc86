// SPDX-License-Identifier: MIT

#pragma once

namespace testing_support {

/// What a complete run prints, before its pause, on the simulated programmer
/// with its default chip: the ID bytes, both blocks unlocked, then the top
/// block locked by the second probe. Line ends are "\n".
constexpr char kDefaultSimulatedReport[] =
    "Initialized - OK\n"
    "\n"
    "#1: [00]=0xDA; [01]=0x45\n"
    "#2: [00]=0x00; [01]=0x00\n"
    "#3: [00]=0x00; [01]=0x01\n"
    "\n";

}  // namespace testing_support
