// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "trace/TraceReader.h"

namespace testing_support {

std::vector<TracedAccess> ReadTrace(const std::filesystem::path& file) {
  const trace::TraceReading reading = trace::ReadTraceFile(file.string());
  EXPECT_TRUE(reading.Ok()) << file.string() << ": " << reading.error;
  return reading.accesses;
}

}  // namespace testing_support
