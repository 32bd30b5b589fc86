// SPDX-License-Identifier: MIT
//
// Proof that a Windows test program started. Under wine a start can fail in
// wine's own start-up, before any code of the program runs, and end with a
// status that a failing test could give too. Where QUORVIN_START_MARK names a
// file, the program creates it before any other code of its own runs, so
// whoever started it (cmake/run-under-wine.sh) can tell the two apart: no
// file, no code of ours ran. Linked into every Windows test program.

#include <windows.h>

namespace {

struct StartMark {
  StartMark() {
    wchar_t file[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(L"QUORVIN_START_MARK", file, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) {
      return;
    }
    const HANDLE mark = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) {
      CloseHandle(mark);
    }
  }
};

// Before the static objects of every other file of the program.
__attribute__((init_priority(101))) const StartMark startMark;

}  // namespace
