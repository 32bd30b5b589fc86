// SPDX-License-Identifier: MIT

#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/StandardStreams.h"
#include "text/Escaped.h"

namespace {

/// The file a write to `path` reaches: where its links lead, made there if
/// nothing is (as opening it for writing would), as a full path.
std::filesystem::path Destination(const std::string& path) {
  std::filesystem::path at = path;
  std::error_code failed;
  // As many links as the kernel follows before it gives up on a loop.
  for (int link = 0; link < 40 && std::filesystem::is_symlink(at, failed); ++link) {
    const std::filesystem::path target = std::filesystem::read_symlink(at, failed);
    if (failed) {
      break;
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  const std::filesystem::path full = std::filesystem::weakly_canonical(at, failed);
  return failed ? std::filesystem::absolute(at, failed).lexically_normal() : full;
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
    return "cannot create " + text::ShownName(path) + ": " + std::strerror(errno);
  }
  write(file);
  file.close();
  if (!file) {
    return "cannot write " + text::ShownName(path) +
           (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  }
  return {};
}

bool OverwritesTrace(const std::string& outputPath, const std::string& tracePath) {
  std::error_code failed;
  // Only a file there is written over: a new one, a FIFO or a device is not.
  if (outputPath == "-" || !std::filesystem::is_regular_file(outputPath, failed)) {
    return false;
  }
  return tracePath == "-" ? platform::StandardInputReads(outputPath)
                          : std::filesystem::equivalent(outputPath, tracePath, failed);
}

bool SameDestination(const std::string& first, const std::string& second) {
  std::error_code missing;  // neither there yet: only where they lead can be one
  return first == second || std::filesystem::equivalent(first, second, missing) ||
         Destination(first) == Destination(second);
}

bool StandardOutputWrittenOrSay() {
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "quorvin-trace: cannot write standard output\n";
    return false;
  }
  return true;
}
