// SPDX-License-Identifier: MIT
//
// A test program that has started (it carries the start mark) and ends with
// the status its argument gives: what a test program whose tests fail looks
// like to the one that started it.

#include <cstdlib>

int main(int argc, char** argv) { return argc > 1 ? std::atoi(argv[1]) : 0; }
