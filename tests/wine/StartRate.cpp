// SPDX-License-Identifier: MIT
//
// How often a start under wine fails: starts a program N times, directly or
// through the console sharer as the program runner does, and counts the
// starts that CreateProcess refused, that ended with another status than the
// program's own, and that ended with no output.
//   start-rate <count> direct|sharer <console sharer> <program> <its status>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The standard streams the started program writes to: a file in the current
// folder, made afresh for each start.
HANDLE NewOutput() {
  SECURITY_ATTRIBUTES inheritable{};
  inheritable.nLength = sizeof inheritable;
  inheritable.bInheritHandle = TRUE;
  return CreateFileW(L"start-rate-output", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD OutputSize() {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return GetFileAttributesExW(L"start-rate-output", GetFileExInfoStandard, &data)
             ? data.nFileSizeLow
             : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) {
    std::fputs("usage: start-rate <count> direct|sharer <console sharer> <program> <status>\n",
               stderr);
    return 2;
  }
  const long count = std::wcstol(argv[1], nullptr, 10);
  const bool throughSharer = std::wcscmp(argv[2], L"sharer") == 0;
  const DWORD expected = static_cast<DWORD>(std::wcstoul(argv[5], nullptr, 10));
  std::wstring command = L"\"" + std::wstring(argv[4]) + L"\"";
  if (throughSharer) {
    command = L"\"" + std::wstring(argv[3]) + L"\" " + command;
  }
  long refused = 0;
  long otherStatus = 0;
  long silent = 0;
  for (long start = 1; start <= count; ++start) {
    const HANDLE output = NewOutput();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION started{};
    std::wstring line = command;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &started)) {
      std::fprintf(stderr, "start %ld: CreateProcess: Windows error %lu\n", start, GetLastError());
      ++refused;
      CloseHandle(output);
      continue;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    CloseHandle(output);
    if (status != expected) {
      std::fprintf(stderr, "start %ld: status %lu (0x%lX), %lu bytes of output\n", start, status,
                   status, OutputSize());
      ++otherStatus;
    } else if (OutputSize() == 0) {
      std::fprintf(stderr, "start %ld: no output\n", start);
      ++silent;
    }
  }
  std::printf("%ld starts %s: %ld refused by CreateProcess, %ld with another status, %ld with no "
              "output\n",
              count, throughSharer ? "through the console sharer" : "directly", refused,
              otherStatus, silent);
  return 0;
}
