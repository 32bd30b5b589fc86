// SPDX-License-Identifier: MIT

#include "platform/Counter.h"

#include <windows.h>

namespace platform {

// Reads the Windows performance counter: a difference of two counts divided by the frequency gives
// the seconds between them.
std::int64_t CounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

std::int64_t ReadCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

}  // namespace platform
