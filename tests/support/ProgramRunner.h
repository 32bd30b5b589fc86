#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "trace/PortAccess.h"

namespace testing_support {

/// How to start a program for a test.
struct ProgramRun {
  /// The command: the program, then its arguments.
  std::vector<std::string> command;
  /// Settings added to a clean copy of the test's environment, from which
  /// every QUORVIN_ setting and, on ELF systems, LD_LIBRARY_PATH have been
  /// taken out.
  std::vector<std::pair<std::string, std::string>> environment;
  /// Bytes on standard input, which is at its end after them.
  std::string standardInput;
  /// Working directory; empty for the test's own.
  std::filesystem::path workingDirectory;
  /// Where standard output goes.
  enum class Output {
    Captured,  ///< a file, read into ProgramResult
    Closed,    ///< nowhere: the program starts with it closed
    Failing,   ///< somewhere every write fails (no space left)
  };
  Output standardOutput = Output::Captured;
};

struct ProgramResult {
  /// The exit status: on POSIX 128 + the signal that ended the program, on
  /// Windows the exception code of a crash.
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;
};

/// Runs the program to its end.
ProgramResult RunProgram(const ProgramRun& run);

/// The file name of the port library "io" on this platform.
std::string PortLibraryFileName();

/// `text`, written with "\n" line ends, as a program's standard output shows
/// it on this platform (Windows text mode writes CR LF).
std::string ConsoleText(const std::string& text);

/// What the closing pause leaves on standard output when it has its key: the
/// prompt of the command processor's PAUSE and whatever follows it.
std::string PausePrompt();

/// A fresh, empty folder that is removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }

  /// Copies `file` into the folder, under `name` (its own name when empty).
  std::filesystem::path Copy(const std::filesystem::path& file, const std::string& name = {}) const;

  /// Writes `text` into a new file `name` in the folder.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path;
};

/// One line of a port trace.
using TracedAccess = trace::PortAccess;

/// Reads a port trace file with the trace library; a trace it cannot read
/// fails the test, naming the line.
std::vector<TracedAccess> ReadTrace(const std::filesystem::path& file);

std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
