// SPDX-License-Identifier: MIT

#pragma once

// A file put in the Windows system folder, where every program run looks for
// a library after its own folder, for the life of one test.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

/// The system folder of this test process, which is the program's too: both
/// have the same bitness, so a 32-bit pair on 64-bit Windows sees the same
/// redirected folder. Empty when it cannot be read.
inline std::filesystem::path SystemFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
  return length > 0 && length <= MAX_PATH ? std::filesystem::path(folder)
                                           : std::filesystem::path();
}

/// `file` copied into the system folder as `name`. Every other program test
/// expects none there, so it is removed on every path out of a test; one that
/// was there before is neither replaced nor removed.
class SystemFolderFile {
 public:
  SystemFolderFile(const std::filesystem::path& file, const std::string& name) {
    const std::filesystem::path folder = SystemFolder();
    if (folder.empty()) {
      ADD_FAILURE() << "no system folder";
      return;
    }
    const std::filesystem::path target = folder / name;
    if (std::filesystem::exists(target)) {
      ADD_FAILURE() << target << " is there already";
      return;
    }
    std::error_code error;
    std::filesystem::copy_file(file, target, error);
    if (error) {
      ADD_FAILURE() << "cannot copy " << file << " to " << target << ": " << error.message();
      return;
    }
    placed = target;
  }
  ~SystemFolderFile() {
    if (placed.empty()) {
      return;
    }
    std::error_code error;
    std::filesystem::remove(placed, error);
    EXPECT_FALSE(error) << "cannot remove " << placed << ": " << error.message();
  }
  SystemFolderFile(const SystemFolderFile&) = delete;
  SystemFolderFile& operator=(const SystemFolderFile&) = delete;

  bool Placed() const { return !placed.empty(); }

 private:
  std::filesystem::path placed;
};

}  // namespace testing_support
