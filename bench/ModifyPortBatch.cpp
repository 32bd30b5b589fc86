// SPDX-License-Identifier: MIT
//
// One batch of ModifyPort calls through the driver and the port library the
// loader finds, in a process of its own so that each batch starts with the
// library's trace set up as its environment says: traced or not. Prints the
// nanoseconds one call took, on average. Usage: modify-port-batch [calls]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "driver/Quorvin.h"

int main(int argc, char** argv) {
  const unsigned long calls = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000UL;
  Quorvin driver(0x378);
  if (calls == 0 || driver.Initialize() != kProgrammerReady) {
    std::fputs("modify-port-batch: no usable port library \"io\", or no calls to make\n", stderr);
    return 1;
  }
  unsigned short word = 0x0001;
  const auto start = std::chrono::steady_clock::now();
  for (unsigned long i = 0; i < calls; ++i) {
    driver.ModifyPort(0, word);
    word ^= 0x0101;  // alternate set and clear of the same bit
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", elapsed.count() / static_cast<double>(calls));
  return 0;
}
