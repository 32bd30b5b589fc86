// SPDX-License-Identifier: MIT
//
// Stands in for the command processor in the program tests: it knows no
// PAUSE, runs nothing and ends with the exit status given in its setting
// EXIT_STATUS (decimal or 0x hexadecimal).

#include <cstdlib>

int main() {
  const char* const status = std::getenv("EXIT_STATUS");
  return status == nullptr ? 1 : static_cast<int>(std::strtoul(status, nullptr, 0));
}
