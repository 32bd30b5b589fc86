// SPDX-License-Identifier: MIT
//
// A crash of a Windows test program under wine says where it happened: which
// test was running, or that all had ended and the program was exiting
// (static destructors, atexit handlers, DLL detach), with the exception code,
// the address and the module that holds it. Linked into every Windows test
// program; it changes nothing for a program that does not crash.

#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Written before each phase starts and read only by the filter, which may run
// on any thread and with the heap in any state: a fixed buffer, no allocation.
char phase[512] = "starting: static constructors";

void SetPhase(const char* first, const char* second = "") {
  std::snprintf(phase, sizeof phase, "%s%s", first, second);
}

void MarkExiting() { SetPhase("exiting after all tests: static destructors, DLL detach"); }

void WriteToStandardError(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written,
            nullptr);
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  char module[MAX_PATH] = "an unknown module";
  HMODULE holder = nullptr;
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(record.ExceptionAddress), &holder)) {
    GetModuleFileNameA(holder, module, sizeof module);
  }
  char line[1024];
  std::snprintf(line, sizeof line, "\ncrash: exception 0x%08lX at %p in %s, while %s\n",
                static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress, module,
                phase);
  WriteToStandardError(line);
  return EXCEPTION_CONTINUE_SEARCH;
}

class PhaseListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    char name[400];
    std::snprintf(name, sizeof name, "%s.%s", test.test_suite_name(), test.name());
    SetPhase("running ", name);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { SetPhase("between tests"); }
  // Registered last, the handler runs first when main returns.
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    SetPhase("ending the test program");
    std::atexit(MarkExiting);
  }
};

[[maybe_unused]] const bool kCrashReportInstalled = [] {
  SetUnhandledExceptionFilter(ReportCrash);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PhaseListener);
  return true;
}();

}  // namespace
