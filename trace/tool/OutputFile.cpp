// SPDX-License-Identifier: MIT

#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write) {
  if (path == "-") {
    write(std::cout);
    std::cout.flush();
    return std::cout ? std::string() : "cannot write standard output";
  }
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return "cannot create " + path + ": " + std::strerror(errno);
  }
  write(file);
  file.close();
  if (!file) {
    return "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  }
  return {};
}

bool StandardOutputWrittenOrSay() {
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "quorvin-trace: cannot write standard output\n";
    return false;
  }
  return true;
}
