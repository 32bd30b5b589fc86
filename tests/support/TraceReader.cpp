#include <gtest/gtest.h>

#include <sstream>

#include "ProgramRunner.h"

namespace testing_support {

std::vector<TracedAccess> ReadTrace(const std::filesystem::path& file) {
  std::vector<TracedAccess> accesses;
  std::istringstream lines(ReadFile(file));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    TracedAccess access;
    std::string direction;
    unsigned int port = 0;
    unsigned int value = 0;
    fields >> access.nanoseconds >> direction >> std::hex >> port >> value;
    EXPECT_TRUE(fields && (direction == "out" || direction == "in") && port <= 0xFFFF &&
                value <= 0xFF)
        << "trace line: " << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << "trace lines end in LF alone: " << line;
    access.isWrite = direction == "out";
    access.port = static_cast<std::uint16_t>(port);
    access.value = static_cast<std::uint8_t>(value);
    accesses.push_back(access);
  }
  return accesses;
}

}  // namespace testing_support
