// SPDX-License-Identifier: MIT
//
// The smallest program that shows it ran: one line, and a status of its own.

#include <cstdio>

int main() {
  std::puts("ran");
  return 7;
}
