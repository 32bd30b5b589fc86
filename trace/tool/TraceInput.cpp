// SPDX-License-Identifier: MIT

#include "TraceInput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "text/Escaped.h"

namespace {

/// Reads the trace file at `path`, or says why it cannot be opened.
bool ReadFileOrSay(const std::string& path, trace::TraceReading& reading) {
  std::error_code ignored;
  // Some platforms let a folder be opened as a file and fail only on reading, so it is ruled out
  // first. If this test itself fails, it gives false and the open below reports the cause.
  if (std::filesystem::is_directory(path, ignored)) {
    std::cerr << "quorvin-trace: cannot read " << TraceName(path) << ": it is a folder\n";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // Saved before any output, since writing to the stream may change errno.
    const int cause = errno;
    std::cerr << "quorvin-trace: cannot open " << TraceName(path) << ": " << std::strerror(cause)
              << '\n';
    return false;
  }
  reading = trace::ReadTrace(file);
  return true;
}

}  // namespace

std::string TraceName(const std::string& path) {
  return path == "-" ? "standard input" : text::ShownName(path);
}

bool ReadTraceOrSay(const std::string& path, trace::TraceReading& reading) {
  if (path == "-") {
    reading = trace::ReadTrace(std::cin);
  } else if (!ReadFileOrSay(path, reading)) {
    return false;
  }
  if (!reading.Ok()) {
    std::cerr << "quorvin-trace: " << TraceName(path) << ": " << reading.error << '\n';
    return false;
  }
  // A cut last line only warns: the result stays true, and cutLine stays in the reading for
  // callers such as RunCheck, which turns a match into a mismatch.
  if (reading.cutLine > 0) {
    std::cerr << "quorvin-trace: " << TraceName(path) << ": the trace ends in a cut line at line "
              << reading.cutLine << '\n';
  }
  return true;
}
