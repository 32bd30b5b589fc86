// SPDX-License-Identifier: MIT
//
// Compiled as a source of the chip layer: its own headers and the driver
// interface below it are in sight.
#include "chip/FlashChip.h"
#include "driver/PortLines.h"
#include "driver/ProgrammerDriver.h"

int ChipSeesTheControlRegister() { return kControlRegister; }
