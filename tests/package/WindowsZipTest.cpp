// SPDX-License-Identifier: MIT
//
// The Windows zip that cpack made from one Windows build tree (the tests'
// packaging step), unpacked and run under wine as a user would: as unpacked,
// the program at the top loads the hardware io.dll, which asks for InpOut,
// and its copy in simulator\ the simulator's io.dll, which gives the full
// report; with InpOut (the tree's stand-in for it) beside it, the top one
// gives the full report too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedReport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PortLibrary;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::ScratchFolder;

constexpr char kVersion[] = QUORVIN_VERSION;

const std::string kPackageName =
    "quorvin-probe-" + std::string(kVersion) + "-" + QUORVIN_ZIP_SYSTEM;

ProgramResult RunTool(std::vector<std::string> command, const fs::path& workingDirectory = {},
                      PortLibrary library = PortLibrary::NotLoaded()) {
  ProgramRun run(std::move(library));
  run.command = std::move(command);
  run.workingDirectory = workingDirectory;
  return RunProgram(run);
}

/// `program` run under wine in the Windows build tree's prefix, from
/// `workingDirectory`, with no input: the closing pause returns at once.
ProgramResult RunUnderWine(const fs::path& program, const fs::path& workingDirectory,
                           PortLibrary library) {
  return RunTool({"sh", QUORVIN_RUN_UNDER_WINE, QUORVIN_WINE_PREFIX, QUORVIN_WINE_LOADER,
                  QUORVIN_WINESERVER, program.string()},
                 workingDirectory, std::move(library));
}

/// Text with "\n" line ends as the Windows program writes it in text mode.
std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') {
      converted += '\r';
    }
    converted += c;
  }
  return converted;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

class WindowsZip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = std::make_unique<ScratchFolder>();
    const fs::path zip = fs::path(QUORVIN_PACKAGE_DIR) / (kPackageName + ".zip");
    fs::create_directory(Unpacked());
    const ProgramResult unpacked =
        RunTool({QUORVIN_CMAKE, "-E", "tar", "xf", zip.string()}, Unpacked());
    log = zip.string() + ": " + unpacked.standardError;
  }
  static void TearDownTestSuite() { scratch.reset(); }

  void SetUp() override { ASSERT_TRUE(fs::exists(Folder())) << log; }

  static fs::path Unpacked() { return scratch->Path() / "unpacked"; }
  /// The zip's one top folder.
  static fs::path Folder() { return Unpacked() / kPackageName; }

  static inline std::unique_ptr<ScratchFolder> scratch;
  static inline std::string log;
};

TEST_F(WindowsZip, HoldsTheProgramsTheHardwareLibraryTheLicenceAndTheSimulatorInASubfolder) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder())) {
    if (entry.is_regular_file()) {
      files.insert(entry.path().lexically_relative(Folder()).generic_string());
    }
  }
  // No InpOut: it is not ours to ship.
  const std::set<std::string> expected = {"quorvin-probe.exe", "io.dll",
                                          "quorvin-trace.exe", "README.txt",
                                          "LICENSE.txt",       "simulator/quorvin-probe.exe",
                                          "simulator/io.dll"};
  EXPECT_EQ(files, expected);
}

TEST_F(WindowsZip, TheReadmeHasWindowsLineEndsAndSaysWhereIoDllAndInpOutGo) {
  const std::string readme = ReadBytes(Folder() / "README.txt");
  ASSERT_FALSE(readme.empty());
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < readme.size(); ++i) {
    if (readme[i] == '\n') {
      ++lineEnds;
      EXPECT_TRUE(i > 0 && readme[i - 1] == '\r') << "a bare LF at byte " << i;
    }
  }
  EXPECT_GT(lineEnds, 0u);
  EXPECT_EQ(readme.substr(readme.size() - 2), "\r\n");
  const std::string inpOut = QUORVIN_INPOUT_FILE;
  for (const std::string& said :
       {std::string("beside quorvin-probe.exe"), std::string("system folder"),
        std::string("never loads io.dll from the current directory"),
        std::string("  simulator\\quorvin-probe.exe\r\n"),
        "Put InpOut's " + inpOut + " beside quorvin-probe.exe", std::string("InstallDriver.exe"),
        std::string("set QUORVIN_PORT_BASE=0xD010"),
        std::string("set QUORVIN_TRACE=run.trace"),
        std::string("quorvin-trace.exe decode run.trace"),
        // Every exit status the program has, with what ends it so.
        std::string("\r\n  0   the programmer is up"), std::string("\r\n  1   no usable io.dll"),
        std::string("\r\n  2   an option the program does not take")}) {
    EXPECT_NE(readme.find(said), std::string::npos) << said;
  }
  // The markers of the examples' test are for the source, not the user.
  EXPECT_EQ(readme.find("<!--"), std::string::npos);
  EXPECT_EQ(readme.find("$QUORVIN_"), std::string::npos);
  EXPECT_EQ(readme.find('@'), std::string::npos) << "a setting of the build was not filled in";
}

void ExpectFullReport(const ProgramResult& result) {
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  const std::string report = WithCrLf(testing_support::kDefaultSimulatedReport);
  ASSERT_TRUE(StartsWith(result.standardOutput, report)) << result.standardOutput;
  // Then the command processor's own pause prompt.
  EXPECT_NE(result.standardOutput.find("Press any key", report.size()), std::string::npos)
      << result.standardOutput;
}

// Started in its own folder, as a user who unzips it runs it: the hardware
// io.dll stops the run before any port access, saying where InpOut goes.
TEST_F(WindowsZip, AsUnpackedTheProgramAsksForInpOut) {
  const ProgramResult result = RunUnderWine(Folder() / "quorvin-probe.exe", Folder(),
                                            PortLibrary::File(Folder() / "io.dll"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "") << "the run went on";
  EXPECT_TRUE(StartsWith(result.standardError, std::string("io (parallel port): ") +
                                                   QUORVIN_INPOUT_FILE + " is in neither "))
      << result.standardError;
}

// As its README.txt tells the user: InpOut's DLL beside the program.
TEST_F(WindowsZip, WithInpOutBesideItTheProgramGivesTheFullReport) {
  fs::copy_file(QUORVIN_INPOUT_DOUBLE, Folder() / QUORVIN_INPOUT_FILE);
  ExpectFullReport(RunUnderWine(Folder() / "quorvin-probe.exe", Folder(),
                                PortLibrary::File(Folder() / "io.dll")));
}

// As its README.txt tells the user: simulator\quorvin-probe.exe, started from
// the top folder, where the hardware io.dll is, loads the simulator's beside
// it; the top one still loads the hardware one after it.
TEST_F(WindowsZip, TheSimulatorsCopyOfTheProgramRunsTheSimulatorAndTheTopOneThePort) {
  // As unpacked: no InpOut, through which the top one would give the report too.
  fs::remove(Folder() / QUORVIN_INPOUT_FILE);
  ExpectFullReport(RunUnderWine(Folder() / "simulator" / "quorvin-probe.exe", Folder(),
                                PortLibrary::File(Folder() / "simulator" / "io.dll")));
  const ProgramResult top = RunUnderWine(Folder() / "quorvin-probe.exe", Folder(),
                                         PortLibrary::File(Folder() / "io.dll"));
  EXPECT_EQ(top.exitCode, 1);
  EXPECT_TRUE(StartsWith(top.standardError, "io (parallel port): ")) << top.standardError;
}

}  // namespace
