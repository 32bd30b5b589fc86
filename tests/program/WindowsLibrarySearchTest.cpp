// Where the built Windows program looks for io.dll: its own folder, then the
// system folder, each by full path. The system folder of this test process is
// the program's too: both have the same bitness, so a 32-bit pair on 64-bit
// Windows sees the same redirected folder.

#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kLibraryFile;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ReadTrace;
using testing_support::StagedProgram;

constexpr const char* kNotInitialized = "IO driver is not initialized!\n";

fs::path SystemFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
  return length > 0 && length <= MAX_PATH ? fs::path(folder) : fs::path();
}

/// An io.dll put in the system folder for the life of the object. Every other
/// program test expects none there, so it is removed on every path out of a
/// test; one that was there before is neither replaced nor removed.
class SystemFolderLibrary {
 public:
  explicit SystemFolderLibrary(const fs::path& library) {
    const fs::path folder = SystemFolder();
    if (folder.empty()) {
      ADD_FAILURE() << "no system folder";
      return;
    }
    const fs::path target = folder / kLibraryFile;
    if (fs::exists(target)) {
      ADD_FAILURE() << target << " is there already";
      return;
    }
    std::error_code error;
    fs::copy_file(library, target, error);
    if (error) {
      ADD_FAILURE() << "cannot copy " << library << " to " << target << ": " << error.message();
      return;
    }
    placed = target;
  }
  ~SystemFolderLibrary() {
    if (placed.empty()) {
      return;
    }
    std::error_code error;
    fs::remove(placed, error);
    EXPECT_FALSE(error) << "cannot remove " << placed << ": " << error.message();
  }
  SystemFolderLibrary(const SystemFolderLibrary&) = delete;
  SystemFolderLibrary& operator=(const SystemFolderLibrary&) = delete;

  bool Placed() const { return !placed.empty(); }

 private:
  fs::path placed;
};

void ExpectCompleteRun(const ProgramResult& result, const fs::path& trace) {
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(result.standardError, "");
  EXPECT_FALSE(ReadTrace(trace).empty()) << "the port was not driven";
}

void ExpectNoUsablePort(const ProgramResult& result, const fs::path& trace) {
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(kNotInitialized));
  EXPECT_EQ(result.standardError, "");
  EXPECT_FALSE(fs::exists(trace)) << "a port was touched";
}

// Which io.dll the program used shows in its run: the complete simulator
// runs the probes, the one without PortOut stops before any port access.
struct SearchCase : testing_support::NamedCase {
  fs::path inProgramFolder;     ///< empty: none there
  const char* fakeLibraryText;  ///< a file that is not a DLL, in the program's folder
  fs::path inSystemFolder;      ///< empty: none there
  bool completeRun;
};

class LibrarySearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(LibrarySearch, UsesTheFirstFolderThatHoldsIt) {
  const SearchCase& c = GetParam();
  StagedProgram staged(c.inProgramFolder);
  if (c.fakeLibraryText != nullptr) {
    staged.PlaceLibraryText(c.fakeLibraryText);
  } else if (c.inProgramFolder.empty()) {
    staged.Loads(testing_support::PortLibrary::File(c.inSystemFolder));
  }
  std::optional<SystemFolderLibrary> system;
  if (!c.inSystemFolder.empty()) {
    system.emplace(c.inSystemFolder);
    ASSERT_TRUE(system->Placed());
  }
  const ProgramResult result = staged.Run();
  if (c.completeRun) {
    ExpectCompleteRun(result, staged.TracePath());
  } else {
    ExpectNoUsablePort(result, staged.TracePath());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LibrarySearch,
    ::testing::Values(SearchCase{"SystemFolderOnly", {}, nullptr, QUORVIN_SIM_LIBRARY, true},
                      SearchCase{"ProgramFolderFirst", QUORVIN_SIM_LIBRARY, nullptr,
                                 QUORVIN_SIM_WITHOUT_PORT_OUT, true},
                      SearchCase{"ProgramFolderFirstWithoutPortOut", QUORVIN_SIM_WITHOUT_PORT_OUT,
                                 nullptr, QUORVIN_SIM_LIBRARY, false},
                      // As in the system's own search, a file that is there but does not
                      // load is not passed over for the next folder's.
                      SearchCase{"NotALoadableLibraryInTheProgramFolder",
                                 {},
                                 "this is not a shared library\n",
                                 QUORVIN_SIM_LIBRARY,
                                 false}),
    testing_support::CaseName{});

}  // namespace
