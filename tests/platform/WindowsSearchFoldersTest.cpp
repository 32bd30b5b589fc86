// SPDX-License-Identifier: MIT
//
// The folders the Windows loader searches, read from the system as the loader
// reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/SearchFolders.h"

namespace {

namespace fs = std::filesystem;

// GetModuleFileName cuts a path that does not fit its buffer; whatever buffer
// the read starts with, the folder comes out whole: this test program's own,
// the build's runtime folder.
TEST(ProgramFolder, IsWholeWhateverTheFirstBufferSize) {
  const std::wstring expected = platform::ProgramFolder();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.back(), L'\\');
  const std::string program = "platform-tests.exe";
  EXPECT_TRUE(fs::equivalent(fs::path(expected + L"platform-tests.exe"),
                             fs::path(QUORVIN_RUNTIME_DIR) / program))
      << fs::path(expected) << " is not " << QUORVIN_RUNTIME_DIR;

  // Around the length of the path itself, where a cut path fills the buffer
  // exactly or leaves no room for the null, and far below it.
  const auto pathLength = static_cast<unsigned long>(expected.size() + program.size());
  for (const unsigned long size :
       {0UL, 1UL, 2UL, 16UL, pathLength - 1, pathLength, pathLength + 1, pathLength + 2, 260UL}) {
    EXPECT_EQ(platform::ProgramFolder(size), expected) << "first buffer of " << size;
  }
}

TEST(SystemFolder, HoldsTheSystemLibraries) {
  const std::wstring folder = platform::SystemFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'\\');
  EXPECT_TRUE(fs::exists(fs::path(folder + L"kernel32.dll"))) << fs::path(folder);
}

}  // namespace
