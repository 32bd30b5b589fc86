// SPDX-License-Identifier: MIT
//
// Where the built Windows program looks for io.dll: its own folder, then the
// system folder, each by full path.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "SystemFolderFile.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kLibraryFile;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ReadTrace;
using testing_support::StagedProgram;

constexpr const char* kNotInitialized = "IO driver is not initialized!\n";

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
  std::optional<testing_support::SystemFolderFile> system;
  if (!c.inSystemFolder.empty()) {
    system.emplace(c.inSystemFolder, kLibraryFile);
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
