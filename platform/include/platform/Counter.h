// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The high-resolution monotonic counter that all waits are measured on.

namespace platform {

/// Ticks per second of ReadCounter.
std::int64_t CounterFrequency();

/// The current count; only differences between readings are meaningful.
std::int64_t ReadCounter();

}  // namespace platform
