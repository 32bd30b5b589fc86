// SPDX-License-Identifier: MIT
//
// The built program with the Windows hardware io.dll beside it, and a
// stand-in for InpOut's DLL (the double) where a user puts InpOut: the whole
// run goes program -> io.dll -> the double -> the simulated programmer on a
// parallel port card. The double logs every port access it is asked for, so
// each test sees exactly what would have reached the port.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "SystemFolderFile.h"
#include "TracePrefix.h"
#include "TraceTool.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kAccessesOfACompleteRun;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ReadFile;
using testing_support::ReadTrace;
using testing_support::RunTraceTool;
using testing_support::SplitLines;
using testing_support::StagedProgram;
using testing_support::TracedAccess;
using testing_support::TraceToolRun;
using Settings = std::vector<std::pair<std::string, std::string>>;

constexpr char kPrefix[] = "io (parallel port): ";
constexpr char kInpOutFile[] = QUORVIN_INPOUT_FILE;
constexpr int kBits = static_cast<int>(sizeof(void*) * 8);
const std::string kBitness = std::to_string(kBits) + "-bit";
const std::string kOtherBitness = kBits == 64 ? "32-bit" : "64-bit";
const std::string kOtherInpOutFile = kBits == 64 ? "inpout32.dll" : "inpoutx64.dll";
const std::string kPutTheRightFile =
    "put InpOut's " + kBitness + " " + std::string(kInpOutFile) + " there";

/// The double of one variant: double, driver-closed, without-out32 ...
fs::path Double(const std::string& variant) {
  return fs::path(QUORVIN_INPOUT_DOUBLES) / variant / kInpOutFile;
}

/// How Windows names a folder in a message: backslashes, one at the end.
std::string WindowsFolder(const fs::path& folder) {
  return fs::path(folder).make_preferred().string() + "\\";
}

/// The system folder as the lines name it.
std::string SystemFolder() { return WindowsFolder(testing_support::ShownSystemFolder()); }

/// The program with the hardware io.dll beside it, and the double's file of
/// `variant` (none when empty) where InpOut goes.
class InpOutProgram {
 public:
  explicit InpOutProgram(const std::string& variant = "double") : staged(QUORVIN_INPOUT_LIBRARY) {
    if (!variant.empty()) {
      staged.Folder().Copy(Double(variant), kInpOutFile);
    }
  }

  /// Runs it with the double's log, and `settings`.
  ProgramResult Run(Settings settings = {}) const {
    settings.emplace_back("INPOUT_DOUBLE_LOG", LogPath().string());
    return staged.Run(settings);
  }

  /// Runs it with the port and the double's card at `base`.
  ProgramResult RunAt(const std::string& base) const {
    return Run({{"QUORVIN_PORT_BASE", base}, {"INPOUT_DOUBLE_CARD_BASE", base}});
  }

  fs::path LogPath() const { return staged.Folder().Path() / "inpout.log"; }
  /// What the double saw, a line an access.
  std::string Log() const { return fs::exists(LogPath()) ? ReadFile(LogPath()) : std::string(); }
  /// The InpOut file beside the program, as a message names it.
  std::string InpOutPath() const { return WindowsFolder(staged.Folder().Path()) + kInpOutFile; }

  StagedProgram staged;
};

/// The accesses of the program's trace as they reach the port at `base`:
/// the same order, each register moved there, and the write to the status
/// register, an input, left out.
std::string AtPort(const std::vector<TracedAccess>& trace, unsigned int base) {
  std::vector<TracedAccess> reached;
  for (TracedAccess access : trace) {
    if (access.isWrite && access.port == 0x379) {
      continue;
    }
    access.port = static_cast<std::uint16_t>(base + (access.port - 0x378U));
    reached.push_back(access);
  }
  return testing_support::Describe(reached);
}

void ExpectCompleteRunAt(const InpOutProgram& program, const ProgramResult& result,
                         unsigned int base) {
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(result.standardError, "");
  const std::vector<TracedAccess> trace = ReadTrace(program.staged.TracePath());
  ASSERT_EQ(trace.size(), kAccessesOfACompleteRun);
  // The trace keeps the program's own addresses, wherever the port is.
  for (const TracedAccess& access : trace) {
    ASSERT_TRUE(access.port >= 0x378 && access.port <= 0x37A) << access.line;
  }
  // The one write to the status register, at the reset, is the only access
  // that does not reach the port.
  const std::vector<std::string> reached = SplitLines(AtPort(trace, base));
  EXPECT_EQ(reached.size(), kAccessesOfACompleteRun - 1);
  const std::vector<std::string> seen = SplitLines(program.Log());
  EXPECT_EQ(seen.size(), reached.size());
  const auto differ = std::mismatch(seen.begin(), seen.end(), reached.begin(), reached.end());
  if (differ.first != seen.end() || differ.second != reached.end()) {
    ADD_FAILURE() << "access " << (differ.first - seen.begin()) + 1 << " reached the port as \""
                  << (differ.first != seen.end() ? *differ.first : "nothing") << "\", not as \""
                  << (differ.second != reached.end() ? *differ.second : "nothing") << "\"";
  }
}

TEST(InpOutLibrary, CompleteRunReachesThePortThroughInpOut) {
  const InpOutProgram program;
  ExpectCompleteRunAt(program, program.Run(), 0x378);
}

TEST(InpOutLibrary, TheTraceOfARunThroughInpOutPassesTheTraceCheck) {
  if (std::string(QUORVIN_TRACE_TOOL).empty()) {
    GTEST_SKIP() << "quorvin-trace is not built here";
  }
  const InpOutProgram program;
  ASSERT_EQ(program.RunAt("0xD010").exitCode, 0);
  const ProgramResult result = RunTraceTool({"check", program.staged.TracePath().string()});
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput << result.standardError;
  EXPECT_NE(result.standardOutput.find("the complete run: 2320 writes, 50 reads"),
            std::string::npos)
      << result.standardOutput;
}

// Standard input and output carry the trace's bytes as they are, as its
// files do: text mode would turn a CR LF on input into the LF a trace line
// ends in, and each LF written into CR LF.
TEST(InpOutLibrary, TheTraceToolReadsAndWritesStandardStreamsByteForByte) {
  if (std::string(QUORVIN_TRACE_TOOL).empty()) {
    GTEST_SKIP() << "quorvin-trace is not built here";
  }
  const InpOutProgram program;
  ASSERT_EQ(program.Run().exitCode, 0);
  const std::string trace = program.staged.TracePath().string();
  const std::string crLf = "100 out 0378 00\r\n";
  const fs::path crLfFile = program.staged.Folder().Write("cr-lf.txt", crLf);

  testing_support::ProgramRun fromFile = TraceToolRun({"check", crLfFile.string()});
  testing_support::ProgramRun fromInput = TraceToolRun({"check", "-"});
  fromInput.standardInput = crLf;
  for (const testing_support::ProgramRun* run : {&fromFile, &fromInput}) {
    const ProgramResult refused = testing_support::RunProgram(*run);
    EXPECT_EQ(refused.exitCode, 2) << run->command.back();
    EXPECT_NE(refused.standardError.find("the line ends in CR LF"), std::string::npos)
        << run->command.back() << ": " << refused.standardError;
  }

  const fs::path vcd = program.staged.Folder().Path() / "run.vcd";
  ASSERT_EQ(RunTraceTool({"vcd", trace, "-o", vcd.string()}).exitCode, 0);
  const ProgramResult written = RunTraceTool({"vcd", trace});
  EXPECT_EQ(written.exitCode, 0) << written.standardError;
  EXPECT_TRUE(written.standardOutput == ReadFile(vcd)) << "standard output is not the VCD's file";
}

struct BaseCase : testing_support::NamedCase {
  const char* setting;
  unsigned int base;
};

class InpOutPortBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(InpOutPortBase, PutsTheProgramsRegistersOnThePortThere) {
  const InpOutProgram program;
  ExpectCompleteRunAt(program, program.RunAt(GetParam().setting), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Bases, InpOutPortBase,
                         ::testing::Values(BaseCase{{"PcieCard"}, "0xD010", 0xD010},
                                           BaseCase{{"UpperCaseHex"}, "0XE000", 0xE000},
                                           BaseCase{{"SecondPort"}, "0x278", 0x278},
                                           BaseCase{{"LowestBase"}, "0x100", 0x100},
                                           BaseCase{{"HighestBase"}, "0xFFFD", 0xFFFD},
                                           BaseCase{{"EmptyIsTheDefault"}, "", 0x378}),
                         testing_support::CaseName{});

// Runs the program and expects it to stop with `message` before any port
// access: nothing reached the double, and the trace path keeps what it held.
void ExpectStoppedWith(const InpOutProgram& program, const ProgramResult& result,
                       const std::string& message) {
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "") << "the run went on";
  EXPECT_EQ(result.standardError, testing_support::ConsoleText(message + "\n"));
  EXPECT_EQ(program.Log(), "") << "a port was touched";
  EXPECT_FALSE(fs::exists(program.staged.TracePath())) << "a trace was made";
}

struct BadBaseCase : testing_support::NamedCase {
  const char* setting;
  const char* shown;  ///< the value as the message shows it
  const char* base;   ///< the base to set instead, when the digits name one
};

class InpOutBadBase : public ::testing::TestWithParam<BadBaseCase> {};

TEST_P(InpOutBadBase, StopsTheRunBeforeAnyAccess) {
  const BadBaseCase& c = GetParam();
  const std::string setting = std::string("QUORVIN_PORT_BASE=\"") + c.shown + "\"";
  const std::string line =
      c.base != nullptr
          ? setting +
                " has no 0x; Device Manager writes I/O ranges in hexadecimal without it: "
                "for a range from " +
                c.setting + ", set QUORVIN_PORT_BASE=" + c.base
          : setting +
                " is not the base of a parallel port; give the start of its I/O range in "
                "Device Manager after 0x, from 0x100 to 0xFFFD: for a range from 0378, "
                "set QUORVIN_PORT_BASE=0x378";
  const InpOutProgram program;
  ExpectStoppedWith(program, program.Run({{"QUORVIN_PORT_BASE", c.setting}}), kPrefix + line);
}

INSTANTIATE_TEST_SUITE_P(Values, InpOutBadBase,
                         ::testing::Values(
                             // Device Manager's digits: read as decimal, 0378 would be port 0x17A.
                             BadBaseCase{{"DeviceManagerDigits"}, "0378", "0378", "0x378"},
                             BadBaseCase{{"HexWithoutPrefix"}, "D010", "D010", "0xD010"},
                             // Registers that would not all fit below 0x10000.
                             BadBaseCase{{"ControlBeyondTheLastPort"}, "0xFFFE", "0xFFFE", nullptr},
                             BadBaseCase{{"BeyondSixteenBits"}, "0x10378", "0x10378", nullptr},
                             // The PC's own chips.
                             BadBaseCase{{"BelowTheLowest"}, "0xFF", "0xFF", nullptr},
                             BadBaseCase{{"Zero"}, "0", "0", nullptr},
                             // Not an address as the setting writes one.
                             BadBaseCase{{"Negative"}, "-1", "-1", nullptr},
                             BadBaseCase{{"PrefixAlone"}, "0x", "0x", nullptr},
                             BadBaseCase{{"TrailingSpace"}, "0xD010 ", "0xD010 ", nullptr},
                             BadBaseCase{{"ControlBytes"}, "1\x1b[2J", "1\\x1b[2J", nullptr}),
                         testing_support::CaseName{});

struct FailureCase : testing_support::NamedCase {
  const char* variant;  ///< the double put where InpOut goes; none when empty
  const char* notADll;  ///< otherwise: the text of a file put there
  /// The line after the prefix; "$" stands for the InpOut file's path.
  std::string message;
};

std::string Substituted(std::string text, const std::string& value) {
  for (std::size_t at = text.find('$'); at != std::string::npos;
       at = text.find('$', at + value.size())) {
    text.replace(at, 1, value);
  }
  return text;
}

class InpOutFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(InpOutFailure, StopsTheRunSayingWhatToDo) {
  const FailureCase& c = GetParam();
  if (std::string(c.variant) == "other-bitness" &&
      std::string(QUORVIN_INPOUT_OTHER_BITNESS).empty()) {
    GTEST_SKIP() << "no compiler for the other bitness was found";
  }
  const InpOutProgram program(c.variant);
  if (c.notADll != nullptr) {
    program.staged.Folder().Write(kInpOutFile, c.notADll);
  }
  ExpectStoppedWith(program, program.Run(), kPrefix + Substituted(c.message, program.InpOutPath()));
}

std::string MissingEntryPoint(const std::string& name) {
  return "$ has no entry point " + name + ", so it is not InpOut's " + kInpOutFile + "; " +
         kPutTheRightFile;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, InpOutFailure,
    ::testing::Values(
        FailureCase{{"DriverNotOpen"},
                    "driver-closed",
                    nullptr,
                    "InpOut's driver is not installed or not running ($ says it is not open); "
                    "run InpOut's InstallDriver.exe once as administrator, then start the "
                    "program again"},
        FailureCase{{"WithoutOut32"}, "without-out32", nullptr, MissingEntryPoint("Out32")},
        FailureCase{{"WithoutInp32"}, "without-inp32", nullptr, MissingEntryPoint("Inp32")},
        FailureCase{{"WithoutIsInpOutDriverOpen"},
                    "without-is-inpout-driver-open",
                    nullptr,
                    MissingEntryPoint("IsInpOutDriverOpen")},
        FailureCase{{"OtherBitness"},
                    "other-bitness",
                    nullptr,
                    "$ is a " + kOtherBitness + " DLL, which this " + kBitness +
                        " program cannot load; " + kPutTheRightFile},
        FailureCase{{"NotADll"}, "", "this is not a DLL\n", "$ is not a DLL; " + kPutTheRightFile},
        // Its start-up fails: ERROR_DLL_INIT_FAILED.
        FailureCase{{"RefusesToLoad"},
                    "refuses-to-load",
                    nullptr,
                    "cannot load $ (Windows error 1114); " + kPutTheRightFile},
        FailureCase{{"EmptyFile"}, "", "", "$ is not a DLL; " + kPutTheRightFile}),
    testing_support::CaseName{});

constexpr const wchar_t* kDeviceGuard = L"SYSTEM\\CurrentControlSet\\Control\\DeviceGuard";
const std::wstring kMemoryIntegrityKeys[] = {
    kDeviceGuard, std::wstring(kDeviceGuard) + L"\\Scenarios",
    std::wstring(kDeviceGuard) + L"\\Scenarios\\HypervisorEnforcedCodeIntegrity"};

/// Memory integrity as Windows records it, Enabled set to `enabled` for the
/// life of one test, as `reg add` sets it. The value and the keys made for it
/// are removed on every path out; a value that was there before is neither
/// replaced nor removed.
class MemoryIntegritySetting {
 public:
  explicit MemoryIntegritySetting(DWORD enabled) {
    for (const std::wstring& key : kMemoryIntegrityKeys) {
      HKEY opened = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY,
                        &opened) == ERROR_SUCCESS) {
        RegCloseKey(opened);
      } else {
        made.push_back(key);
      }
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMemoryIntegrityKeys[2].c_str(), 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot make the Memory integrity key";
      return;
    }
    if (RegQueryValueExW(key, L"Enabled", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      ADD_FAILURE() << "Memory integrity's Enabled is there already";
    } else {
      set = RegSetValueExW(key, L"Enabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled),
                           sizeof enabled) == ERROR_SUCCESS;
      EXPECT_TRUE(set) << "cannot set Memory integrity's Enabled";
    }
    RegCloseKey(key);
  }
  ~MemoryIntegritySetting() {
    HKEY key = nullptr;
    if (set && RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMemoryIntegrityKeys[2].c_str(), 0,
                             KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
      EXPECT_EQ(RegDeleteValueW(key, L"Enabled"), ERROR_SUCCESS);
      RegCloseKey(key);
    }
    for (auto madeKey = made.rbegin(); madeKey != made.rend(); ++madeKey) {
      EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, madeKey->c_str()), ERROR_SUCCESS);
    }
  }
  MemoryIntegritySetting(const MemoryIntegritySetting&) = delete;
  MemoryIntegritySetting& operator=(const MemoryIntegritySetting&) = delete;

  bool Set() const { return set; }

 private:
  std::vector<std::wstring> made;  ///< the keys that were not there, outermost first
  bool set = false;
};

struct MemoryIntegrityCase : testing_support::NamedCase {
  DWORD enabled;
  const char* advice;  ///< the line after "...says it is not open); "
};

class InpOutDriverNotOpen : public ::testing::TestWithParam<MemoryIntegrityCase> {};

// Without the value at all the line is the one of the failure table above.
TEST_P(InpOutDriverNotOpen, SaysWhetherMemoryIntegrityBlocksTheDriver) {
  const MemoryIntegritySetting setting(GetParam().enabled);
  ASSERT_TRUE(setting.Set());
  const InpOutProgram program("driver-closed");
  ExpectStoppedWith(program, program.Run(),
                    std::string(kPrefix) + "InpOut's driver is not installed or not running (" +
                        program.InpOutPath() + " says it is not open); " + GetParam().advice);
}

INSTANTIATE_TEST_SUITE_P(
    MemoryIntegrity, InpOutDriverNotOpen,
    ::testing::Values(
        MemoryIntegrityCase{{"Off"},
                            0,
                            "run InpOut's InstallDriver.exe once as administrator, then start "
                            "the program again"},
        MemoryIntegrityCase{{"On"},
                            1,
                            "Windows blocks InpOut's driver while Memory integrity is on, as it "
                            "is here: to keep it on, start this PC from the tool's live USB stick "
                            "instead, which drives the port with Memory integrity left on; else "
                            "turn it off in Windows Security, Device security, Core isolation "
                            "details, restart Windows, run InpOut's InstallDriver.exe once as "
                            "administrator, then start the program again (Memory integrity goes "
                            "back on only once InpOut's driver is removed)"}),
    testing_support::CaseName{});

std::string NotFoundMessage(const InpOutProgram& program) {
  return std::string(kPrefix) + kInpOutFile + " is in neither " +
         WindowsFolder(program.staged.Folder().Path()) + " nor " + SystemFolder() + "; this " +
         kBitness + " program drives the parallel port through InpOut: put InpOut's " +
         kInpOutFile + " beside it (" + kOtherInpOutFile + " is for the " + kOtherBitness +
         " program)";
}

TEST(InpOutLibrary, WithoutInpOutNamesTheFileAndBothFolders) {
  const InpOutProgram program("");
  ExpectStoppedWith(program, program.Run(), NotFoundMessage(program));
}

// A user who follows the line puts InpOut where Explorer shows the folder it
// names: a file the program finds in its system folder is there when looked
// for without the redirection a 32-bit program on 64-bit Windows is under.
TEST(InpOutLibrary, NamesTheSystemFolderAsExplorerShowsIt) {
  const InpOutProgram program("");
  const std::string marker = "quorvin-system-folder-" + std::to_string(GetCurrentProcessId());
  const testing_support::SystemFolderFile placed(Double("double"), marker);
  ASSERT_TRUE(placed.Placed());
  const ProgramResult result = program.Run();
  const std::size_t nor = result.standardError.find(" nor ");
  const std::size_t end = result.standardError.find("; ", nor);
  ASSERT_TRUE(nor != std::string::npos && end != std::string::npos) << result.standardError;
  const std::string named = result.standardError.substr(nor + 5, end - nor - 5);
  const testing_support::ExplorersView explorer;
  EXPECT_TRUE(fs::exists(fs::path(named + marker)))
      << "the line names " << named << ", where Explorer does not show what is in "
      << testing_support::SystemFolder();
}

// The other bitness's InpOut file, as a user may copy the wrong one of the
// two InpOut comes with, is no InpOut for this program.
TEST(InpOutLibrary, TheOtherBitnessesFileIsNotTakenForIt) {
  const InpOutProgram program("");
  program.staged.Folder().Copy(Double("double"), kOtherInpOutFile);
  ExpectStoppedWith(program, program.Run(), NotFoundMessage(program));
}

// Where the program looks for io.dll, it looks for InpOut: the system folder
// after its own, and a file in its own folder that is no InpOut is not passed
// over for the system folder's.
TEST(InpOutLibrary, InpOutInTheSystemFolderServesWhenNoneIsBesideTheProgram) {
  const InpOutProgram program("");
  const testing_support::SystemFolderFile inpOut(Double("double"), kInpOutFile);
  ASSERT_TRUE(inpOut.Placed());
  ExpectCompleteRunAt(program, program.Run(), 0x378);
}

TEST(InpOutLibrary, AFileBesideTheProgramComesBeforeTheSystemFolders) {
  const InpOutProgram program("");
  program.staged.Folder().Write(kInpOutFile, "this is not a DLL\n");
  const testing_support::SystemFolderFile inpOut(Double("double"), kInpOutFile);
  ASSERT_TRUE(inpOut.Placed());
  ExpectStoppedWith(program, program.Run(),
                    kPrefix + program.InpOutPath() + " is not a DLL; " + kPutTheRightFile);
}

// Anyone may leave a DLL in a folder a user starts the program from.
TEST(InpOutLibrary, InpOutOnlyInTheCurrentDirectoryIsNotLoaded) {
  const InpOutProgram program("");
  const testing_support::ScratchFolder current;
  current.Copy(Double("double"), kInpOutFile);
  testing_support::ProgramRun run = program.staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", program.staged.TracePath().string()},
                     {"INPOUT_DOUBLE_LOG", program.LogPath().string()}};
  run.workingDirectory = current.Path();
  ExpectStoppedWith(program, testing_support::RunProgram(run), NotFoundMessage(program));
}

}  // namespace
