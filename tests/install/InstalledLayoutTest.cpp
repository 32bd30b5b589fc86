// SPDX-License-Identifier: MIT
//
// The package as `cmake --install` lays it out in a fresh prefix, and the
// installed program run both ways: on the parallel port by default, and on the
// simulated programmer with LD_LIBRARY_PATH on its folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "ProgramRunner.h"
#include "SimulatedReport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PortLibrary;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::ScratchFolder;

class InstalledLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix = std::make_unique<ScratchFolder>();
    ProgramRun install(PortLibrary::NotLoaded());
    install.command = {QUORVIN_CMAKE, "--install", QUORVIN_BUILD_DIR, "--prefix",
                       prefix->Path().string()};
    installation = RunProgram(install);
  }

  static void TearDownTestSuite() { prefix.reset(); }

  void SetUp() override {
    ASSERT_EQ(installation.exitCode, 0)
        << installation.standardOutput << installation.standardError;
  }

  static fs::path Installed(const fs::path& relative) { return prefix->Path() / relative; }

  static fs::path Program() { return Installed(QUORVIN_INSTALL_BINDIR) / "quorvin-probe"; }

  static ProgramResult RunInstalled(PortLibrary library) {
    ProgramRun run(std::move(library));
    run.command = {Program().string()};
    // Somewhere else than the installation: the loader must not depend on it.
    run.workingDirectory = fs::temp_directory_path();
    return RunProgram(run);
  }

  static inline std::unique_ptr<ScratchFolder> prefix;
  static inline ProgramResult installation;
};

TEST_F(InstalledLayout, PutsTheProgramAndEachLibraryInItsPlace) {
  EXPECT_TRUE(fs::is_regular_file(Program()));
  EXPECT_TRUE(fs::is_regular_file(Installed(QUORVIN_INSTALL_LIBRARY_DIR) / "libio.so"));
  EXPECT_TRUE(fs::is_regular_file(Installed(QUORVIN_INSTALL_SIM_DIR) / "libio.so"));
  EXPECT_TRUE(fs::is_regular_file(Installed(QUORVIN_INSTALL_DOCDIR) / "README.md.gz"));
}

/// The value of a dynamic tag as readelf prints it ("[$ORIGIN]"); empty
/// when the program has no such tag.
std::string DynamicTag(const std::string& readelfOutput, const std::string& tag) {
  std::istringstream lines(readelfOutput);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("(" + tag + ")") != std::string::npos) {
      const std::size_t value = line.find('[');
      return value == std::string::npos ? line : line.substr(value);
    }
  }
  return "";
}

// The installed program and the one in the build tree, which is laid out the
// same way, search the same one folder, with no empty entry that the loader
// would take as the current directory.
TEST_F(InstalledLayout, TheProgramLooksForItsLibraryBesideItsOwnFolder) {
  for (const fs::path& program : {Program(), fs::path(QUORVIN_PROGRAM)}) {
    ProgramRun readelf(PortLibrary::NotLoaded());
    readelf.command = {QUORVIN_READELF, "--dynamic", program.string()};
    const ProgramResult tags = RunProgram(readelf);
    ASSERT_EQ(tags.exitCode, 0) << tags.standardError;
    const std::string path = "[$ORIGIN/" QUORVIN_PROGRAM_TO_LIBRARIES "]";
#if QUORVIN_OLD_STYLE_RPATH
    // Sanitizer builds: see Sanitizers.cmake.
    EXPECT_EQ(DynamicTag(tags.standardOutput, "RPATH"), path) << program;
#else
    // A RUNPATH lets LD_LIBRARY_PATH come first; an RPATH would not.
    EXPECT_EQ(DynamicTag(tags.standardOutput, "RUNPATH"), path) << program;
    EXPECT_EQ(DynamicTag(tags.standardOutput, "RPATH"), "") << program;
#endif
  }
}

TEST_F(InstalledLayout, ByDefaultTheProgramDrivesTheParallelPortAndStopsWithoutOne) {
  // Where the kernel lists parallel ports the program would drive one.
  std::error_code error;
  if (fs::exists("/proc/sys/dev/parport", error)) {
    GTEST_SKIP() << "this machine has a parallel port; the run would drive it";
  }
  const ProgramResult result =
      RunInstalled(PortLibrary::File(Installed(QUORVIN_INSTALL_LIBRARY_DIR) / "libio.so"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError,
            "io (parallel port): no parallel port at 0x378, and the kernel lists none; load the "
            "parport_pc and ppdev modules (sudo modprobe -a parport_pc ppdev), or name the "
            "port's device with QUORVIN_PARPORT=/dev/parportN\n");
}

TEST_F(InstalledLayout, WithTheSimulatorOnTheLibraryPathTheProgramRunsOnIt) {
#if QUORVIN_OLD_STYLE_RPATH
  GTEST_SKIP() << "a sanitizer build's RPATH is searched before LD_LIBRARY_PATH";
#endif
  const fs::path simulator = Installed(QUORVIN_INSTALL_SIM_DIR);
  const ProgramResult result =
      RunInstalled(PortLibrary::OnLibraryPath(simulator.string(), simulator / "libio.so"));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput,
            testing_support::kDefaultSimulatedReport + testing_support::PausePrompt());
  EXPECT_EQ(result.standardError, "");
}

TEST_F(InstalledLayout, TheTraceToolStandsBesideTheProgram) {
  const ScratchFolder folder;
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {(Installed(QUORVIN_INSTALL_BINDIR) / "quorvin-trace").string(), "decode",
                 folder.Write("run.trace", "100 out 037A 00\n250 out 037A 04\n").string()};
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, "        0.000 us  line      1  cycle 1: chip access on\n");
}

}  // namespace
