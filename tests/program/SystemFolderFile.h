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

/// The same folder as the program's lines name it: by the name Explorer shows,
/// SysWOW64 for a 32-bit program on 64-bit Windows.
inline std::filesystem::path ShownSystemFolder() {
  BOOL redirected = FALSE;
  wchar_t folder[MAX_PATH + 1] = {};
  if (IsWow64Process(GetCurrentProcess(), &redirected) && redirected) {
    const UINT length = GetSystemWow64DirectoryW(folder, MAX_PATH + 1);
    return length > 0 && length <= MAX_PATH ? std::filesystem::path(folder)
                                            : std::filesystem::path();
  }
  return SystemFolder();
}

/// While it lives, this thread sees files as a 64-bit program and Explorer
/// do: a 32-bit process on 64-bit Windows without its System32 redirected to
/// SysWOW64. Elsewhere there is nothing to undo and it changes nothing.
class ExplorersView {
 public:
  ExplorersView() { undone = Wow64DisableWow64FsRedirection(&saved) != 0; }
  ~ExplorersView() {
    if (undone) {
      Wow64RevertWow64FsRedirection(saved);
    }
  }
  ExplorersView(const ExplorersView&) = delete;
  ExplorersView& operator=(const ExplorersView&) = delete;

 private:
  PVOID saved = nullptr;
  bool undone = false;
};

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
