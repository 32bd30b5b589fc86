// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

#include "portio/inpout/InpOutCalls.h"

// The one line the library writes to standard error before it ends a run: it
// names the file, the setting or the port, and says what to do. Pure
// functions of what went wrong, so that every message can be checked without
// Windows.

namespace inpout {

/// For InpOut that could not be made ready.
std::string LoadFailureMessage(const LoadFailure& failure);

/// For a QUORVIN_PORT_BASE that names no usable base; `value` as set. It
/// gives the value to set: the 0x form of the digits where they are a base
/// as Device Manager shows one, else how a base is written.
std::string BadBaseMessage(const std::string& value);

/// For an access to a port that is none of the program's three registers,
/// on a parallel port put at `base`.
std::string NoRegisterMessage(std::uint16_t port, std::uint16_t base);

}  // namespace inpout
