// SPDX-License-Identifier: MIT

#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/StandardStreams.h"
#include "portio/common/SettingValue.h"

namespace {

std::string CannotCreate(const std::string& path) {
  return "cannot create " + portio::ShownPath(path) + ": " + std::strerror(errno);
}

}  // namespace

std::string WriteOutput(const std::string& path, const std::function<void(std::ostream&)>& write) {
  if (path == "-") {
    write(std::cout);
    std::cout.flush();
    return std::cout ? std::string() : "cannot write standard output";
  }
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    return CannotCreate(path);
  }
  write(file);
  file.close();
  if (!file) {
    return "cannot write " + portio::ShownPath(path) +
           (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  }
  return {};
}

std::string MakeOutput(const std::string& path, std::vector<std::filesystem::path>& made) {
  std::error_code failed;
  // What is there (a FIFO too: opening it would wait for its reader) is
  // opened once, when it is written.
  if (path == "-" || std::filesystem::exists(path, failed)) {
    return {};
  }
  errno = 0;
  if (!std::ofstream(path, std::ios::binary)) {
    return CannotCreate(path);
  }
  // Where a link led, the file made is at its end.
  made.push_back(std::filesystem::canonical(path, failed));
  return {};
}

void RemoveMade(const std::vector<std::filesystem::path>& made) {
  for (const std::filesystem::path& file : made) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

bool OverwritesTrace(const std::string& outputPath, const std::string& tracePath) {
  std::error_code failed;
  // Only a file there is written over: a FIFO or a device is not.
  if (outputPath == "-" || !std::filesystem::is_regular_file(outputPath, failed)) {
    return false;
  }
  return tracePath == "-" ? platform::StandardInputReads(outputPath)
                          : std::filesystem::equivalent(outputPath, tracePath, failed);
}

bool StandardOutputWrittenOrSay() {
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "quorvin-trace: cannot write standard output\n";
    return false;
  }
  return true;
}
