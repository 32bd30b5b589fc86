// SPDX-License-Identifier: MIT
//
// The GTKWave save file `vcd --gtkw` writes beside the VCD, read against
// that VCD: every signal of the dump once, in wiring order, grouped by what
// it carries, and the view on the first write cycle of the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedRunSuite.h"
#include "StagedProgram.h"
#include "TraceTool.h"

namespace {

using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::RunTraceTool;
using testing_support::ScratchFolder;
using testing_support::SimulatedRunSuite;
using testing_support::SplitLines;
using testing_support::StagedProgram;
using testing_support::TraceToolRun;

/// The VCD's signals as GTKWave names them, in the order of the dump.
std::vector<std::string> DumpSignals(const std::string& vcd) {
  std::vector<std::string> names;
  std::string scope;
  const std::regex var(R"(\$var wire (\d+) \S+ (\S+)(?: (\[\d+:\d+\]))? \$end)");
  const std::regex scopeLine(R"(\$scope module (\S+) \$end)");
  for (const std::string& line : SplitLines(vcd)) {
    std::smatch match;
    if (std::regex_match(line, match, scopeLine)) {
      scope = match[1];
    } else if (std::regex_match(line, match, var)) {
      names.push_back(scope + "." + match[2].str() + match[3].str());
    }
  }
  return names;
}

/// The save file's signals, each with the group it stands in.
struct Saved {
  std::string dumpfile;
  std::string savefile;
  std::int64_t timestart = -1;
  std::int64_t marker = -1;
  std::vector<std::string> signals;
  std::vector<std::string> groups;
  /// "group: signal" for each signal.
  std::vector<std::string> grouped;
};

Saved ReadSave(const std::string& text) {
  Saved saved;
  std::string group;
  bool opening = false;
  for (const std::string& line : SplitLines(text)) {
    std::smatch match;
    if (std::regex_match(line, match, std::regex(R"re(\[dumpfile\] "(.*)")re"))) {
      saved.dumpfile = match[1];
    } else if (std::regex_match(line, match, std::regex(R"re(\[savefile\] "(.*)")re"))) {
      saved.savefile = match[1];
    } else if (std::regex_match(line, match, std::regex(R"(\[timestart\] (\d+))"))) {
      saved.timestart = std::stoll(match[1]);
    } else if (std::regex_match(line, match, std::regex(R"(\*-?[\d.]+ (-?\d+)( -1)*)"))) {
      saved.marker = std::stoll(match[1]);
    } else if (line.rfind("@", 0) == 0) {
      // The flags of the next line: a group's start or end, or a signal's
      // format.
      const unsigned long flags = std::stoul(line.substr(1), nullptr, 16);
      opening = (flags & 0x800000UL) != 0;
      if ((flags & 0x1000000UL) != 0) {
        group.clear();
      }
    } else if (line.rfind("-", 0) == 0) {
      if (opening) {
        group = line.substr(1);
        saved.groups.push_back(group);
      }
    } else if (!line.empty() && line[0] != '[' && line[0] != '*') {
      saved.signals.push_back(line);
      saved.grouped.push_back(group + ": " + line);
    }
  }
  return saved;
}

class TraceToolGtkwave : public SimulatedRunSuite {
 protected:

  ScratchFolder folder;
};


TEST_F(TraceToolGtkwave, TheSaveFileShowsEverySignalOfItsVcdGroupedByTheCycleItServes) {
  const std::string trace = staged->TracePath().string();
  // Each clock in the group of what it clocks: the address shift, the write
  // of a byte, the read-back.
  const struct {
    const char* option;
    std::vector<std::string> grouped;
    std::vector<std::string> groups;
  } views[] = {
      {nullptr,
       {"address: quorvin.address_clock", "address: quorvin.address_data",
        "write: quorvin.data[7:0]", "write: quorvin.parallel_mode", "write: quorvin.write_strobe",
        "read: quorvin.read_clock", "read: quorvin.read_back", "control: quorvin.hold",
        "control: quorvin.chip_access"},
       {"address", "write", "read", "control"}},
      {"--pins",
       {"address: quorvin.pin2_d0", "address: quorvin.pin3_d1", "write: quorvin.pin5_d3",
        "write: quorvin.pin6_d4", "write: quorvin.pin7_d5", "write: quorvin.pin8_d6",
        "write: quorvin.pin9_d7", "write: quorvin.pin14_parallel_mode",
        "write: quorvin.pin17_write_strobe", "read: quorvin.pin4_d2",
        "read: quorvin.pin10_read_back", "control: quorvin.pin16_chip_access",
        "control: quorvin.pin1_hold", "status: quorvin.pin11_busy"},
       {"address", "write", "read", "control", "status"}},
  };
  for (const auto& view : views) {
    SCOPED_TRACE(view.option == nullptr ? "registers" : view.option);
    const std::filesystem::path vcd = folder.Path() / "run.vcd";
    const std::filesystem::path save = folder.Path() / "run.gtkw";
    // Named from the folder the tool runs in, as a user names them.
    std::vector<std::string> arguments = {"vcd", trace, "-o", "run.vcd", "--gtkw", "run.gtkw"};
    if (view.option != nullptr) {
      arguments.push_back(view.option);
    }
    ProgramRun run = TraceToolRun(arguments);
    run.workingDirectory = folder.Path();
    const ProgramResult result = RunProgram(run);
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const Saved saved = ReadSave(ReadFile(save));
    // Each of the dump's signals once, none that it lacks.
    std::vector<std::string> dumped = DumpSignals(ReadFile(vcd));
    std::vector<std::string> shown = saved.signals;
    std::sort(dumped.begin(), dumped.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, dumped);
    EXPECT_EQ(saved.grouped, view.grouped);
    EXPECT_EQ(saved.groups, view.groups);
    // The save file opens its VCD from wherever GTKWave is started.
    EXPECT_TRUE(std::filesystem::equivalent(saved.dumpfile, vcd)) << saved.dumpfile;
    EXPECT_TRUE(std::filesystem::path(saved.dumpfile).is_absolute());
  }
}

// The view opens on cycle 7, the first write, as decode numbers it, with the
// marker where its strobe falls: both within the window wavejson draws of it.
TEST_F(TraceToolGtkwave, TheViewOpensOnTheFirstWriteCycle) {
  const std::string trace = staged->TracePath().string();
  const std::string save = (folder.Path() / "run.gtkw").string();
  ASSERT_EQ(RunTraceTool({"vcd", trace, "-o", (folder.Path() / "run.vcd").string(), "--gtkw", save})
                .exitCode,
            0);
  const Saved saved = ReadSave(ReadFile(save));
  const ProgramResult decoded = RunTraceTool({"decode", trace});
  ASSERT_NE(decoded.standardOutput.find("cycle 7: write 0x05555 <- 0xAA"), std::string::npos);
  const ProgramResult window = RunTraceTool({"wavejson", trace, "--cycle", "7"});
  std::smatch match;
  ASSERT_TRUE(std::regex_search(window.standardOutput, match,
                                std::regex(R"("(\d+) ns to (\d+) ns after the first access)")))
      << window.standardOutput;
  const std::int64_t from = std::stoll(match[1]);
  const std::int64_t to = std::stoll(match[2]);
  EXPECT_LE(saved.timestart, from);
  EXPECT_GT(saved.timestart, from - (to - from));
  EXPECT_GT(saved.marker, from);
  EXPECT_LE(saved.marker, to);
}

// GTKWave, given a save file alone, follows the path from the folder the save
// file names as its own to the VCD it names, starting from where the save file
// is now; only where that finds nothing does it take the VCD's own path. So a
// pair moved together, the VCD in the save file's folder or below it, still
// opens, and `gtkwave run.vcd run.gtkw` names both anyway.
TEST_F(TraceToolGtkwave, APairMovedTogetherStillFindsItsVcd) {
  const struct {
    const char* vcd;
    const char* save;
  } pairs[] = {{"run.vcd", "run.gtkw"}, {"waves/run.vcd", "run.gtkw"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.vcd);
    const std::filesystem::path written = folder.Path() / "written";
    const std::filesystem::path moved = folder.Path() / "moved";
    std::filesystem::remove_all(moved);
    std::filesystem::create_directories(written / "waves");
    ProgramRun run =
        TraceToolRun({"vcd", staged->TracePath().string(), "-o", pair.vcd, "--gtkw", pair.save});
    run.workingDirectory = written;
    const ProgramResult result = RunProgram(run);
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    std::filesystem::rename(written, moved);

    const Saved saved = ReadSave(ReadFile(moved / pair.save));
    ASSERT_TRUE(std::filesystem::path(saved.savefile).is_absolute()) << saved.savefile;
    EXPECT_EQ(std::filesystem::path(saved.savefile), written / pair.save);
    const std::filesystem::path fromSaveFile = std::filesystem::path(saved.dumpfile)
        .lexically_relative(std::filesystem::path(saved.savefile).parent_path());
    EXPECT_EQ(fromSaveFile, std::filesystem::path(pair.vcd));
    EXPECT_TRUE(std::filesystem::exists((moved / pair.save).parent_path() / fromSaveFile));
    EXPECT_FALSE(std::filesystem::exists(saved.dumpfile));
  }
}

TEST_F(TraceToolGtkwave, ASaveFileNeedsTheVcdInAFile) {
  const ProgramResult result = RunTraceTool(
      {"vcd", staged->TracePath().string(), "--gtkw", (folder.Path() / "run.gtkw").string()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError.rfind("quorvin-trace: --gtkw: ", 0), 0U) << result.standardError;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "run.gtkw"));
}

// A save file that would write over its VCD, or could not name it on its
// line, is refused before anything is written: the file there stays as it
// was, and neither name is made.
struct UnsafePair {
  const char* name;
  const char* vcd;
  const char* save;
};

TEST_F(TraceToolGtkwave, RefusesASaveFileThatCannotOpenItsVcd) {
  const UnsafePair pairs[] = {
      {"the same name", "run.vcd", "run.vcd"},
      {"the same file by another name", "run.vcd", "./run.vcd"},
      {"the same file through a link", "run.vcd", "alias.gtkw"},
      {"a link to where the VCD is made", "new.vcd", "ahead.gtkw"},
      {"a quote in the VCD's name", "run\".vcd", "run.gtkw"},
      {"a line break in the VCD's name", "run\n.vcd", "run.gtkw"},
  };
  for (const UnsafePair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    const ScratchFolder here;
    const std::filesystem::path vcd = here.Write("run.vcd", "what was here before\n");
    std::filesystem::create_symlink("run.vcd", here.Path() / "alias.gtkw");
    std::filesystem::create_symlink("new.vcd", here.Path() / "ahead.gtkw");
    ProgramRun run =
        TraceToolRun({"vcd", staged->TracePath().string(), "-o", pair.vcd, "--gtkw", pair.save});
    run.workingDirectory = here.Path();
    const ProgramResult result = RunProgram(run);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError.rfind("quorvin-trace: --gtkw: ", 0), 0U) << result.standardError;
    EXPECT_EQ(SplitLines(result.standardError).size(), 1U) << result.standardError;
    EXPECT_EQ(ReadFile(vcd), "what was here before\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(here.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ahead.gtkw", "alias.gtkw", "run.vcd"}));
  }
}

}  // namespace
