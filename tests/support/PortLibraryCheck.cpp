// SPDX-License-Identifier: MIT
//
// The one place that decides whether a run may start: a test, a benchmark or
// a helper that starts the probe program without saying which port library
// it loads could drive a programmer on a real parallel port, and the
// six-cycle command of the probes changes the chip's protection state.

#include <algorithm>
#include <system_error>

#include "ProgramRunner.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr bool kHasLibraryPath = false;
#else
constexpr bool kHasLibraryPath = true;
#endif
// The loader searches a RUNPATH after LD_LIBRARY_PATH, an old-style RPATH
// (the sanitizer builds' program has one) before it.
constexpr bool kLibraryPathBeforeOwnPlaces = !QUORVIN_OLD_STYLE_RPATH;

bool IsTheProbe(const fs::path& word) { return word.stem() == "quorvin-probe"; }

// The probe program that the run starts: the command itself, or a Windows
// program among its words, which a wrapper (a script that starts wine) runs.
// A tool that only reads the program (readelf) starts none.
fs::path ProbeProgramOf(const ProgramRun& run) {
  if (run.command.empty()) {
    return {};
  }
  if (IsTheProbe(run.command.front())) {
    return run.command.front();
  }
  for (const std::string& word : run.command) {
    if (IsTheProbe(word) && fs::path(word).extension() == ".exe") {
      return word;
    }
  }
  return {};
}

// A Windows program that this POSIX runner has wine start looks beside itself
// first; the prefix's system folder holds no io.dll.
std::vector<fs::path> OwnPlacesOf(const fs::path& program) {
#if !defined(_WIN32)
  if (program.extension() == ".exe") {
    return {program.parent_path() / "io.dll"};
  }
#endif
  return LibraryPlaces(program);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The places the run's LD_LIBRARY_PATH adds, where the loader looks after an
// old-style RPATH and before a RUNPATH; an empty entry is the working
// directory.
std::vector<fs::path> LibraryPathPlaces(const ProgramRun& run) {
  std::vector<fs::path> places;
  const fs::path here = run.workingDirectory.empty() ? fs::current_path() : run.workingDirectory;
  const std::string& path = run.portLibrary.searchPath;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    const std::string entry = path.substr(start, end == std::string::npos ? end : end - start);
    places.push_back((entry.empty() ? here : fs::path(entry)) / PortLibraryFileName());
    if (end == std::string::npos) {
      return places;
    }
    start = end + 1;
  }
}

// Every place in the order the program's loader takes them.
std::vector<fs::path> SearchOf(const ProgramRun& run, const fs::path& program) {
  std::vector<fs::path> places = OwnPlacesOf(program);
  if (run.portLibrary.kind == PortLibrary::Kind::OnLibraryPath) {
    const std::vector<fs::path> added = LibraryPathPlaces(run);
    places.insert(kLibraryPathBeforeOwnPlaces ? places.begin() : places.end(), added.begin(),
                  added.end());
  }
  return places;
}

}  // namespace

std::string RefusalOf(const ProgramRun& run) {
  const bool setsLibraryPath =
      std::any_of(run.environment.begin(), run.environment.end(),
                  [](const auto& setting) { return setting.first == "LD_LIBRARY_PATH"; });
  if (setsLibraryPath) {
    return "refused: LD_LIBRARY_PATH is named through PortLibrary::OnLibraryPath, not as a "
           "setting";
  }
  const PortLibrary& library = run.portLibrary;
  const fs::path program = ProbeProgramOf(run);
  if (program.empty()) {
    return {};
  }
  if (library.kind == PortLibrary::Kind::NotLoaded) {
    return "refused: the run of " + program.string() + " names no port library";
  }
  if (library.kind == PortLibrary::Kind::OnLibraryPath && !kHasLibraryPath) {
    return "refused: this platform has no LD_LIBRARY_PATH";
  }
  const std::vector<fs::path> search = SearchOf(run, program);
  const auto found = std::find_if(search.begin(), search.end(), IsFile);
  if (library.kind == PortLibrary::Kind::Missing) {
    return found == search.end()
               ? std::string()
               : "refused: the run names no port library, but the program would load " +
                     found->string();
  }
  if (found == search.end()) {
    return "refused: the program would find no port library, not " + library.file.string();
  }
  if (!IsFile(library.file) || ReadFile(*found) != ReadFile(library.file)) {
    return "refused: the program would load " + found->string() + ", not " + library.file.string();
  }
  return {};
}

}  // namespace testing_support
