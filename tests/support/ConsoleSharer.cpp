// SPDX-License-Identifier: MIT
//
// Starts the command line that follows its own name as a command prompt
// starts a program: on this process's console, which the program then shares,
// with the same standard streams, environment and folder. Ends with the
// program's exit status. The program runner starts programs through it on a
// console of their own without a window, so that each one is on a console
// with another process, as from cmd or a script.

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// The command line after the first argument, which the C runtime splits off
// as the program's name: up to the closing quote when it starts with one,
// else up to the first blank.
wchar_t* AfterTheProgramName(wchar_t* line) {
  if (*line == L'"') {
    line = std::wcschr(line + 1, L'"');
    line = line != nullptr ? line + 1 : line;
  }
  while (line != nullptr && *line != L'\0' && *line != L' ' && *line != L'\t') {
    ++line;
  }
  while (line != nullptr && (*line == L' ' || *line == L'\t')) {
    ++line;
  }
  return line;
}

}  // namespace

int main() {
  wchar_t* const command = AfterTheProgramName(GetCommandLineW());
  if (command == nullptr || *command == L'\0') {
    std::fputs("console-sharer: no command to start\n", stderr);
    return 125;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &started)) {
    std::fprintf(stderr, "console-sharer: cannot start: Windows error %lu\n", GetLastError());
    return 126;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(started.hProcess, &status);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return static_cast<int>(status);
}
