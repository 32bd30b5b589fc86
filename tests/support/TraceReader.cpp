// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fstream>

#include "ProgramRunner.h"
#include "trace/TraceReader.h"

namespace testing_support {

// Parses a trace file through the trace library and fails the test on an unopened file, a reading
// error or a cut last line.
std::vector<TracedAccess> ReadTrace(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file.string() << " cannot be opened";
  const trace::TraceReading reading = trace::ReadTrace(in);
  EXPECT_TRUE(reading.Ok()) << file.string() << ": " << reading.error;
  EXPECT_EQ(reading.cutLine, 0U) << file.string() << ": the last line is cut";
  // Reached even after a failed EXPECT, which does not return.
  return reading.accesses;
}

}  // namespace testing_support
