// SPDX-License-Identifier: MIT

#include "TraceInput.h"

#include <iostream>
#include <iterator>

namespace {

trace::TraceReading ReadStandardInput() {
  const std::string text{std::istreambuf_iterator<char>(std::cin),
                         std::istreambuf_iterator<char>()};
  if (std::cin.bad()) {
    trace::TraceReading reading;
    reading.error = "cannot read standard input";
    return reading;
  }
  return trace::ParseTrace(text);
}

}  // namespace

std::string TraceName(const std::string& path) { return path == "-" ? "standard input" : path; }

bool ReadTraceOrSay(const std::string& path, trace::TraceReading& reading) {
  reading = path == "-" ? ReadStandardInput() : trace::ReadTraceFile(path);
  if (!reading.Ok()) {
    std::cerr << "quorvin-trace: "
              << (reading.errorLine > 0 ? TraceName(path) + ": " : std::string()) << reading.error
              << '\n';
    return false;
  }
  return true;
}
