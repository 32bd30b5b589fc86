// SPDX-License-Identifier: MIT
//
// Compiled as a source of the chip layer, which sits below the app layer: the
// include must not be found, or the build would let the layers run upward.
#include "app/TestRun.h"

int ChipSeesTheBasePort() { return kBasePort; }
