// SPDX-License-Identifier: MIT
//
// Compiled as a source of the chip layer: the platform services (the counter,
// library loading, the pause) belong to the driver and the app, so the chip
// must not find them; its waits go through the driver's Delay.
#include "platform/Counter.h"

long long ChipReadsTheCounter() { return platform::ReadCounter(); }
