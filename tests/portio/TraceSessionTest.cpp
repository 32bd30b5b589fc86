// SPDX-License-Identifier: MIT
//
// What the trace's first line costs, and that the trace holds nothing but
// accesses. Reading the clock, formatting a line and a file's first block
// each cost most the first time; paid between the first two accesses, they
// would show in the trace as a wait the program never made. The trace pays
// for them when it starts, before the first access is timed, without writing
// anything: a run that ends before its first access leaves an empty trace,
// never a line of no access.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "portio/common/TraceSession.h"

namespace {

namespace fs = std::filesystem;
using portio::AccessDirection;

// The write calls the process has made, as the kernel counts them; -1 where
// it does not.
long WriteCallsSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long count = 0;
  while (io >> key >> count) {
    if (key == "syscw:") {
      return count;
    }
  }
  return -1;
}

// A clock whose every reading notes how many write calls came before it, and
// reads 1000 ns more each time.
std::vector<long> writeCallsAtReading;

std::int64_t NotingClock() {
  writeCallsAtReading.push_back(WriteCallsSoFar());
  return 1000 * static_cast<std::int64_t>(writeCallsAtReading.size());
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TraceSession, PaysForItsFirstLineBeforeTheFirstAccessAndWritesOnlyAccesses) {
  if (WriteCallsSoFar() < 0) {
    GTEST_SKIP() << "the kernel counts no write calls here (/proc/self/io)";
  }
  const fs::path trace =
      fs::temp_directory_path() / ("quorvin-trace-session-" + std::to_string(getpid()));
  // A file there before, which the start cuts short.
  std::ofstream(trace) << std::string(4096, 'x');
  portio::TraceSession session(NotingClock);
  std::string error;
  // Nothing else between the start and the accesses: a sanitizer's runtime
  // makes write calls of its own where the test reads the file.
  const long writeCallsBeforeStart = WriteCallsSoFar();
  ASSERT_TRUE(session.Start(trace.string(), error)) << error;
  const std::size_t readingsAtStart = writeCallsAtReading.size();
  ASSERT_TRUE(session.Record(AccessDirection::Read, 0x379, 0xC7, error)) << error;
  ASSERT_TRUE(session.Record(AccessDirection::Write, 0x378, 0x00, error)) << error;

  ASSERT_EQ(writeCallsAtReading.size(), readingsAtStart + 2);
  EXPECT_GE(readingsAtStart, 1U) << "the clock was first read for the first access";
  for (std::size_t reading = 0; reading <= readingsAtStart; ++reading) {
    EXPECT_EQ(writeCallsAtReading[reading], writeCallsBeforeStart)
        << "a write before the first access's line, by clock reading " << reading + 1;
  }
  EXPECT_EQ(writeCallsAtReading[readingsAtStart + 1], writeCallsBeforeStart + 1)
      << "the first access's line took other than one write";
  EXPECT_EQ(Text(trace), std::to_string(1000 * (readingsAtStart + 1)) + " in 0379 C7\n" +
                             std::to_string(1000 * (readingsAtStart + 2)) + " out 0378 00\n");
  fs::remove(trace);
}

}  // namespace
