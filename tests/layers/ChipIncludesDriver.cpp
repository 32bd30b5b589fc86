// SPDX-License-Identifier: MIT
//
// Compiled as a source of the chip layer, which speaks to a programmer only
// through the driver interface: the parallel-port driver itself must not be
// found, or a probe could reach past the interface to one programmer's pins.
#include "driver/Quorvin.h"

int ChipSeesTheDriverClass() { return sizeof(Quorvin) > 0 ? 1 : 0; }
