// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "trace/PortAccess.h"

namespace testing_support {

/// The port library that a run of the probe program loads. Every run names
/// one, so that nothing in the tree drives a real port unasked: the runner
/// refuses to start quorvin-probe unless the first "io" that the program's own
/// search finds is the library named (the file itself or a copy of it).
class PortLibrary {
 public:
  /// A command that is not the probe program (the trace tool, the build
  /// tool, the command processor); the runner refuses it for the program.
  static PortLibrary NotLoaded() { return PortLibrary(Kind::NotLoaded, {}, {}); }
  /// The program loads `file`: the simulator or one of its variants, or the
  /// hardware library where the case is about it.
  static PortLibrary File(std::filesystem::path file) {
    return PortLibrary(Kind::File, std::move(file), {});
  }
  /// The program finds no port library at all.
  static PortLibrary Missing() { return PortLibrary(Kind::Missing, {}, {}); }
  /// The program runs with LD_LIBRARY_PATH set to `searchPath` and loads
  /// `file` through it (ELF systems; for the cases about that search).
  static PortLibrary OnLibraryPath(std::string searchPath, std::filesystem::path file) {
    return PortLibrary(Kind::OnLibraryPath, std::move(file), std::move(searchPath));
  }

  enum class Kind { NotLoaded, File, Missing, OnLibraryPath };
  Kind kind;
  std::filesystem::path file;
  std::string searchPath;

 private:
  PortLibrary(Kind k, std::filesystem::path f, std::string path)
      : kind(k), file(std::move(f)), searchPath(std::move(path)) {}
};

/// How to start a program for a test.
struct ProgramRun {
  explicit ProgramRun(PortLibrary library) : portLibrary(std::move(library)) {}

  /// Which port library the program loads; there is no default.
  PortLibrary portLibrary;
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
  /// The file Output::Captured writes to, which a case may name to the
  /// program as well; empty for a file of the runner's own. On Windows it is
  /// opened shared for reading and writing, as the runner's own is.
  std::filesystem::path outputFile;
  /// Standard error goes where standard output goes (as with 2>&1), which
  /// shows the order of the two; ProgramResult then has both in
  /// standardOutput. Only with Output::Captured.
  bool errorsWithOutput = false;
  /// Whose console the program runs on (Windows; a terminal elsewhere is the
  /// runner's own).
  enum class Console {
    Shared,  ///< one that the program that started it is on too, as from cmd
    Own,     ///< one made for it alone, as when Explorer starts it
  };
  Console console = Console::Shared;
};

struct ProgramResult {
  /// The exit status: on POSIX 128 + the signal that ended the program, on
  /// Windows the exception code of a crash.
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;
};

/// Runs the program to its end. A run that the runner refuses (see
/// PortLibrary) is not started: its exit code is -1 and its standard error
/// says why.
ProgramResult RunProgram(const ProgramRun& run);

/// Why `run` must not be started, or empty when it may: a run of the probe
/// program that names no port library, or one whose program would load
/// another library than the one named.
std::string RefusalOf(const ProgramRun& run);

/// Where the program `program` looks for its port library, in the order its
/// search takes them, before any library path of the run's own.
std::vector<std::filesystem::path> LibraryPlaces(const std::filesystem::path& program);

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

/// The lines of `text`, without their line ends; a last line without one is
/// a line all the same.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace testing_support
