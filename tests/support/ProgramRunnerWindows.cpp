// SPDX-License-Identifier: MIT
//
// The Windows headers' min and max macros would hide std::min and std::max.
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "ProgramRunner.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

/// A handle closed with the object.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE owned = INVALID_HANDLE_VALUE) : handle(owned) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE Get() const { return handle; }
  bool Valid() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  void Close() {
    if (Valid()) {
      CloseHandle(handle);
    }
    handle = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle;
};

std::wstring Widen(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// One argument as the C runtime of the started program splits the command
// line again: quoted when it holds a blank or a quote, with the backslashes
// before a quote doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t character : argument) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    if (character == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted.push_back(character);
  }
  quoted.append(backslashes * 2, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

std::wstring CommandLine(const std::vector<std::string>& command) {
  std::wstring line;
  for (const std::string& argument : command) {
    if (!line.empty()) {
      line.push_back(L' ');
    }
    line += QuotedArgument(Widen(argument));
  }
  return line;
}

// Setting names are not case-sensitive on Windows.
bool ScrubbedFromEnvironment(const wchar_t* entry) { return _wcsnicmp(entry, L"QUORVIN_", 8) == 0; }

// Whether the entry "NAME=value" sets one of the run's own settings, which
// take its place.
bool SetByTheRun(const wchar_t* entry, const ProgramRun& run) {
  for (const auto& [name, value] : run.environment) {
    const std::wstring wideName = Widen(name);
    if (_wcsnicmp(entry, wideName.c_str(), wideName.size()) == 0 &&
        entry[wideName.size()] == L'=') {
      return true;
    }
  }
  return false;
}

void AppendEntry(std::vector<wchar_t>& block, const std::wstring& entry) {
  block.insert(block.end(), entry.begin(), entry.end());
  block.push_back(L'\0');
}

// The test's own environment keeps what wine and the command processor need
// (the system folders, COMSPEC, the wine settings).
std::vector<wchar_t> EnvironmentBlock(const ProgramRun& run) {
  std::vector<wchar_t> block;
  wchar_t* const inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    if (!ScrubbedFromEnvironment(entry) && !SetByTheRun(entry, run)) {
      AppendEntry(block, entry);
    }
  }
  FreeEnvironmentStringsW(inherited);
  for (const auto& [name, value] : run.environment) {
    AppendEntry(block, Widen(name + "=" + value));
  }
  block.push_back(L'\0');
  return block;
}

// A stream file for the started program, which inherits the handle.
HANDLE OpenForChild(const fs::path& file, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inheritable{};
  inheritable.nLength = sizeof inheritable;
  inheritable.bInheritHandle = TRUE;
  return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Where every write fails: wine shows the host's /dev/full on drive Z:.
HANDLE OutputForChild(ProgramRun::Output kind, const fs::path& captured) {
  switch (kind) {
    case ProgramRun::Output::Captured:
      return OpenForChild(captured, GENERIC_WRITE, CREATE_ALWAYS);
    case ProgramRun::Output::Failing:
      return OpenForChild(L"Z:\\dev\\full", GENERIC_WRITE, OPEN_EXISTING);
    case ProgramRun::Output::Closed:
      break;
  }
  return INVALID_HANDLE_VALUE;
}

// The system's own words for the last error, after its number.
std::string LastError(const std::string& what) {
  const DWORD error = GetLastError();
  char text[256] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                     text, sizeof text, nullptr);
  std::string said(text, length);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) {
    said.pop_back();
  }
  return what + ": Windows error " + std::to_string(error) + (said.empty() ? "" : " (" + said + ")");
}

// What the console sharer says, with its own status, when it could not start
// the program (support/ConsoleSharer.cpp).
constexpr int kSharerCannotStart = 126;
constexpr char kSharerCannotStartLine[] = "console-sharer: cannot start: ";

struct Started {
  ProgramResult result;
  /// The program never ran: the start itself failed, as the call that made
  /// it said. Nothing of the program's can have happened.
  bool neverRan = false;
};

Started StartOnce(const ProgramRun& run) {
  Started started;
  ProgramResult& result = started.result;
  const ScratchFolder streams;
  const fs::path output = run.outputFile.empty() ? streams.Path() / "stdout" : run.outputFile;
  const fs::path errors = streams.Path() / "stderr";
  OwnedHandle input(
      OpenForChild(streams.Write("stdin", run.standardInput), GENERIC_READ, OPEN_EXISTING));
  OwnedHandle outputHandle(OutputForChild(run.standardOutput, output));
  OwnedHandle errorHandle(run.errorsWithOutput
                              ? INVALID_HANDLE_VALUE
                              : OpenForChild(errors, GENERIC_WRITE, CREATE_ALWAYS));
  const bool outputWanted = run.standardOutput != ProgramRun::Output::Closed;
  if (!input.Valid() || (outputWanted && !outputHandle.Valid()) ||
      (!run.errorsWithOutput && !errorHandle.Valid())) {
    result.standardError = LastError("program runner: cannot open the standard streams");
    return started;
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = outputWanted ? outputHandle.Get() : nullptr;
  startup.hStdError = run.errorsWithOutput ? outputHandle.Get() : errorHandle.Get();

  // On a console of its own the program is alone; run as from cmd, it shares
  // one with the console sharer, which starts it there.
  std::wstring commandLine = CommandLine(run.command);
  const bool shared = run.console == ProgramRun::Console::Shared;
  if (shared) {
    commandLine = QuotedArgument(Widen(QUORVIN_CONSOLE_SHARER)) + L" " + commandLine;
  }
  std::vector<wchar_t> environment = EnvironmentBlock(run);
  const std::wstring workingDirectory = run.workingDirectory.wstring();
  PROCESS_INFORMATION process{};
  // A console without a window: the program and the command processor that
  // runs its PAUSE are console programs.
  const BOOL created = CreateProcessW(
      nullptr, commandLine.data(), nullptr, nullptr, TRUE,
      CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
      workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &process);
  if (!created) {
    result.standardError = LastError("program runner: cannot start " + run.command.front());
    started.neverRan = true;
    return started;
  }
  const OwnedHandle processHandle(process.hProcess);
  const OwnedHandle thread(process.hThread);
  WaitForSingleObject(processHandle.Get(), INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(processHandle.Get(), &exitCode);
  result.exitCode = static_cast<int>(exitCode);

  input.Close();
  outputHandle.Close();
  errorHandle.Close();
  result.standardOutput = ReadFile(output);
  result.standardError = ReadFile(errors);
  started.neverRan = shared && result.exitCode == kSharerCannotStart &&
                     result.standardError.rfind(kSharerCannotStartLine, 0) == 0;
  return started;
}

}  // namespace

// A start that failed before the program ran (the runner's or the console
// sharer's CreateProcess said so) is made once more, and said on the test's
// standard error: under wine, process creation fails now and then on a loaded
// machine, through no fault of the program. A program that ran is never run
// again, whatever it did.
ProgramResult RunProgram(const ProgramRun& run) {
  ProgramResult refused;
  refused.standardError = RefusalOf(run);
  if (!refused.standardError.empty()) {
    return refused;
  }
  Started started = StartOnce(run);
  if (started.neverRan) {
    const std::string& said = started.result.standardError;
    std::fprintf(stderr, "%s: starting it once more\n",
                 said.substr(0, said.find_first_of("\r\n")).c_str());
    started = StartOnce(run);
  }
  return started.result;
}

std::string PortLibraryFileName() { return "io.dll"; }

// The program's own folder, then the system folder (a 32-bit program on 64-bit
// Windows and this 32-bit runner see the same redirected one).
std::vector<fs::path> LibraryPlaces(const fs::path& program) {
  std::vector<fs::path> places = {program.parent_path() / PortLibraryFileName()};
  wchar_t system[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
  if (length > 0 && length <= MAX_PATH) {
    places.push_back(fs::path(system) / PortLibraryFileName());
  }
  return places;
}

std::string ConsoleText(const std::string& text) {
  std::string console;
  for (const char character : text) {
    if (character == '\n') {
      console += '\r';
    }
    console += character;
  }
  return console;
}

// The prompt is the command processor's own, so it is taken from the command
// processor itself, run the way the C runtime's system() runs it. Each test
// runs in a process of its own and takes the prompt afresh: a command
// processor that failed to start here, on a loaded machine, would leave that
// one test without the prompt to compare with. Such a start is tried again;
// if none gives a prompt, what happened stands in its place, so that every
// comparison with it fails and says why. The program under test is never
// run again.
std::string PausePrompt() {
  static const std::string prompt = [] {
    ProgramRun run(PortLibrary::NotLoaded());
    run.command = {"cmd.exe", "/c", "PAUSE"};
    run.standardInput = "x";
    ProgramResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
      result = RunProgram(run);
      if (result.exitCode == 0 && !result.standardOutput.empty() && result.standardError.empty()) {
        return result.standardOutput;
      }
    }
    return "[cmd /c PAUSE gave no prompt: exit status " + std::to_string(result.exitCode) +
           ", standard output \"" + result.standardOutput + "\", standard error \"" +
           result.standardError + "\"]";
  }();
  return prompt;
}

}  // namespace testing_support
