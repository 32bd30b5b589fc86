// SPDX-License-Identifier: MIT
//
// The Debian package and the tarball that cpack made from this build tree
// (the tests' packaging step): what each holds and where, the package's control data, lintian's
// verdict, the manual page, and the unpacked program run both ways: on the
// hardware library it finds by default, and on the simulator through
// LD_LIBRARY_PATH.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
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
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchFolder;
using testing_support::SplitLines;

constexpr char kVersion[] = QUORVIN_VERSION;

ProgramResult RunTool(std::vector<std::string> command,
                      std::vector<std::pair<std::string, std::string>> environment = {},
                      PortLibrary library = PortLibrary::NotLoaded()) {
  ProgramRun run(std::move(library));
  run.command = std::move(command);
  run.environment = std::move(environment);
  return RunProgram(run);
}

/// The paragraphs of a Debian control-style file: blocks between empty lines.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  std::string paragraph;
  for (const std::string& line : SplitLines(text)) {
    if (line.empty()) {
      if (!paragraph.empty()) {
        paragraphs.push_back(paragraph);
      }
      paragraph.clear();
    } else {
      paragraph += line + "\n";
    }
  }
  if (!paragraph.empty()) {
    paragraphs.push_back(paragraph);
  }
  return paragraphs;
}

/// The lines of a Markdown page outside its fenced code blocks.
std::vector<std::string> MarkdownProse(const std::string& page) {
  std::vector<std::string> prose;
  bool inCode = false;
  for (const std::string& line : SplitLines(page)) {
    if (line.rfind("```", 0) == 0) {
      inCode = !inCode;
    } else if (!inCode) {
      prose.push_back(line);
    }
  }
  return prose;
}

/// The anchors of a Markdown page's headings, as the usual renderers make
/// them: lower case, spaces as hyphens, other punctuation dropped.
std::set<std::string> MarkdownAnchors(const std::string& page) {
  std::set<std::string> anchors;
  for (const std::string& line : MarkdownProse(page)) {
    const std::size_t text = line.find_first_not_of('#');
    if (text == 0 || text == std::string::npos || line[text] != ' ') {
      continue;
    }
    std::string anchor;
    for (const char c : line.substr(text + 1)) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '-' || c == '_') {
        anchor += static_cast<char>(std::tolower(u));
      } else if (c == ' ') {
        anchor += '-';
      }
    }
    anchors.insert(anchor);
  }
  return anchors;
}

/// The targets of a Markdown page's links and images, "](target)".
std::vector<std::string> MarkdownLinks(const std::string& page) {
  std::vector<std::string> links;
  for (const std::string& line : MarkdownProse(page)) {
    for (std::size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      const std::size_t end = line.find(')', at + 2);
      if (end != std::string::npos) {
        links.push_back(line.substr(at + 2, end - at - 2));
      }
    }
  }
  return links;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// A document as a reader's pager shows it: decompressed where it is a .gz.
std::string ReadDocument(const fs::path& path) {
  if (path.extension() != ".gz") {
    return ReadFile(path);
  }
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {QUORVIN_GZIP, "-dc", path.string()};
  const ProgramResult text = RunProgram(run);
  EXPECT_EQ(text.exitCode, 0) << path << ": " << text.standardError;
  return text.standardOutput;
}

/// The page's lines that begin an example's marker (outside code fences,
/// where the pages' test reads markers), by line number from 1.
std::vector<std::size_t> ExampleMarkerLines(const std::string& page) {
  std::vector<std::size_t> markers;
  std::string fence;
  const std::vector<std::string> lines = SplitLines(page);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t text = line.find_first_not_of(' ');
    if (text == std::string::npos) {
      continue;
    }
    if (!fence.empty()) {
      if (line.compare(text, fence.size(), fence) == 0) {
        fence.clear();
      }
    } else if (text <= 3 && (line.compare(text, 3, "```") == 0 || line.compare(text, 3, "~~~") == 0)) {
      fence = line.substr(text, line.find_first_not_of(line[text], text) - text);
    } else if (line.compare(text, 12, "<!-- example") == 0) {
      markers.push_back(i + 1);
    }
  }
  return markers;
}

/// The files (not folders) of a `tar tv`-style listing, as "<mode> <owner>
/// <path>" reduced to path -> "<mode> <owner>", paths without a leading "./".
std::map<std::string, std::string> FilesOfListing(const std::string& listing) {
  std::map<std::string, std::string> files;
  for (const std::string& line : SplitLines(listing)) {
    std::istringstream fields(line);
    std::string mode, owner, size, date, time, path;
    fields >> mode >> owner >> size >> date >> time >> path;
    if (mode.empty() || mode[0] == 'd') {
      continue;
    }
    if (StartsWith(path, "./")) {
      path.erase(0, 2);
    }
    files[path] = mode + " " + owner;
  }
  return files;
}

/// The paths of `files` that start with `folder`.
std::set<std::string> Under(const std::map<std::string, std::string>& files,
                            const std::string& folder) {
  std::set<std::string> paths;
  for (const auto& [path, attributes] : files) {
    if (StartsWith(path, folder)) {
      paths.insert(path);
    }
  }
  return paths;
}

/// One package that the packaging step (cpack) made in the build tree, and
/// a scratch folder for what a test unpacks from it.
class Package {
 public:
  explicit Package(const std::string& ending) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(QUORVIN_PACKAGE_DIR, error)) {
      if (entry.is_regular_file() && EndsWith(entry.path().filename().string(), ending)) {
        file = entry.path();
      }
    }
  }

  /// The package file; empty when there is none.
  const fs::path& File() const { return file; }
  fs::path Scratch() const { return scratch.Path(); }

 private:
  fs::path file;
  ScratchFolder scratch;
};

void ExpectRunsOnTheSimulator(const fs::path& program, const fs::path& simulatorFolder) {
  const ProgramResult result =
      RunTool({program.string()}, {},
              PortLibrary::OnLibraryPath(simulatorFolder.string(), simulatorFolder / "libio.so"));
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardOutput,
            testing_support::kDefaultSimulatedReport + testing_support::PausePrompt());
  EXPECT_EQ(result.standardError, "");
}

// The hardware library, found by the program's RUNPATH, pointed at a device
// that is no parallel port: it stops the run with its one line of advice, on
// any machine, before the report starts.
void ExpectStopsOnTheHardwareLibrary(const fs::path& program) {
  const ProgramResult result =
      RunTool({program.string()}, {{"QUORVIN_PARPORT", "/dev/null"}},
              PortLibrary::File(program.parent_path() / "../lib/quorvin/libio.so"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  const std::vector<std::string> lines = SplitLines(result.standardError);
  ASSERT_EQ(lines.size(), 1u) << result.standardError;
  EXPECT_TRUE(StartsWith(lines[0],
                         "io (parallel port): cannot ask for exclusive access to "
                         "/dev/null (QUORVIN_PARPORT=/dev/null)"))
      << lines[0];
  EXPECT_NE(lines[0].find("it is not a parallel port device"), std::string::npos) << lines[0];
}

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { package = std::make_unique<Package>(".deb"); }
  static void TearDownTestSuite() { package.reset(); }
  void SetUp() override {
    ASSERT_FALSE(package->File().empty()) << "no .deb in " << QUORVIN_PACKAGE_DIR;
  }

  static std::string Field(const std::string& name) {
    const ProgramResult field =
        RunTool({QUORVIN_DPKG_DEB, "--field", package->File().string(), name});
    EXPECT_EQ(field.exitCode, 0) << field.standardError;
    return SplitLines(field.standardOutput).empty() ? "" : SplitLines(field.standardOutput)[0];
  }

  /// The package unpacked into a scratch root, once.
  static fs::path Unpacked() {
    const fs::path root = package->Scratch() / "root";
    if (!fs::exists(root)) {
      const ProgramResult unpacked =
          RunTool({QUORVIN_DPKG_DEB, "--extract", package->File().string(), root.string()});
      EXPECT_EQ(unpacked.exitCode, 0) << unpacked.standardError;
    }
    return root;
  }

  static inline std::unique_ptr<Package> package;
};

TEST_F(DebianPackage, HoldsTheProgramItsLibrariesAndDocumentsWhereDebianKeepsThem) {
  const ProgramResult listing = RunTool({QUORVIN_DPKG_DEB, "--contents", package->File().string()});
  ASSERT_EQ(listing.exitCode, 0) << listing.standardError;
  const std::map<std::string, std::string> files = FilesOfListing(listing.standardOutput);

  EXPECT_EQ(Under(files, "usr/bin/"),
            (std::set<std::string>{"usr/bin/quorvin-probe", "usr/bin/quorvin-trace"}));
  EXPECT_EQ(Under(files, "usr/lib/"),
            (std::set<std::string>{"usr/lib/quorvin/libio.so", "usr/lib/quorvin/sim/libio.so"}));
  for (const char* document : {
           "usr/share/doc/quorvin-probe/README.md.gz",
           "usr/share/doc/quorvin-probe/copyright",
           "usr/share/doc/quorvin-probe/changelog.gz",
           "usr/share/doc/quorvin-probe/examples/60-quorvin-parport.rules",
           "usr/share/doc/quorvin-probe/examples/quorvin-parport.conf",
           "usr/share/doc/quorvin-probe/doc/simulator.md.gz",
           "usr/share/doc/quorvin-probe/doc/layout.md.gz",
           "usr/share/doc/quorvin-probe/doc/timing-write-cycle.svg",
           "usr/share/man/man1/quorvin-probe.1.gz",
           "usr/share/man/man1/quorvin-trace.1.gz",
       }) {
    EXPECT_EQ(files.count(document), 1u) << document;
  }
  // Nothing for /etc or a service: the examples stay examples.
  EXPECT_EQ(Under(files, "usr/").size(), files.size());
  for (const auto& [path, attributes] : files) {
    const bool program = StartsWith(path, "usr/bin/");
    EXPECT_EQ(attributes, program ? "-rwxr-xr-x root/root" : "-rw-r--r-- root/root") << path;
  }
}

TEST_F(DebianPackage, RunsNothingAtInstallation) {
  const fs::path control = package->Scratch() / "control";
  const ProgramResult extracted =
      RunTool({QUORVIN_DPKG_DEB, "--control", package->File().string(), control.string()});
  ASSERT_EQ(extracted.exitCode, 0) << extracted.standardError;
  std::set<std::string> members;
  for (const fs::directory_entry& entry : fs::directory_iterator(control)) {
    members.insert(entry.path().filename().string());
  }
  EXPECT_EQ(members, (std::set<std::string>{"control", "md5sums"}));
}

// The rest of the control data (section, descriptions) is lintian's to
// judge.
TEST_F(DebianPackage, NamesItsVersionArchitectureAndTheRuntimesItNeeds) {
  EXPECT_EQ(Field("Package"), "quorvin-probe");
  // Whoever the build names as the package's maintainer, and its web page
  // only where one is named: an empty Homepage is no field at all.
  EXPECT_EQ(Field("Maintainer"), QUORVIN_PACKAGE_MAINTAINER);
  EXPECT_EQ(Field("Homepage"), QUORVIN_PACKAGE_HOMEPAGE);
  EXPECT_EQ(Field("Version"), kVersion);
  const ProgramResult architecture = RunTool({QUORVIN_DPKG, "--print-architecture"});
  EXPECT_EQ(Field("Architecture"), SplitLines(architecture.standardOutput).at(0));
  // Taken from the binaries: the C and C++ runtimes the program and the
  // libraries link against, with the versions their symbols need.
  const std::string depends = Field("Depends");
  EXPECT_TRUE(StartsWith(depends, "libc6 (>= ")) << depends;
  EXPECT_NE(depends.find("libstdc++6 (>= "), std::string::npos) << depends;
  // What reads the files it writes, and runs the decoder it holds.
  EXPECT_EQ(Field("Suggests"), "sigrok-cli, pulseview, gtkwave");
}

TEST_F(DebianPackage, TheNewestChangelogEntryIsThisVersion) {
  const fs::path changelog = Unpacked() / "usr/share/doc/quorvin-probe/changelog.gz";
  const ProgramResult text = RunTool({QUORVIN_GZIP, "-dc", changelog.string()});
  ASSERT_EQ(text.exitCode, 0) << text.standardError;
  EXPECT_TRUE(StartsWith(text.standardOutput, std::string("quorvin-probe (") + kVersion + ") "))
      << text.standardOutput;
}

// lintian, with its informational tags too, has nothing to say: no error, no
// warning, none of the hardening tags (a binary without one of the
// distribution's hardening flags), no section Debian's strip takes out.
TEST_F(DebianPackage, LintianReportsNoTag) {
  const ProgramResult verdict =
      RunTool({QUORVIN_LINTIAN, "--fail-on", "error,warning,info", "--tag-display-limit", "0",
               "--display-info", package->File().string()});
  EXPECT_EQ(verdict.exitCode, 0) << verdict.standardOutput << verdict.standardError;
  EXPECT_EQ(verdict.standardOutput, "");
}

// The README of the sources, for the user, and the pages it links to: every
// link, and every heading it names, is found inside the package's documents,
// a compressed page by its name and .gz as Debian's pagers find it.
TEST_F(DebianPackage, ThePackagedReadmeIsTheUsersAndEveryLinkFindsItsPage) {
  const fs::path documents = Unpacked() / "usr/share/doc/quorvin-probe";
  const std::string source = ReadFile(QUORVIN_README_FILE);
  const std::string packaged = ReadDocument(documents / "README.md.gz");
  // The source's lines, in order, but those of its example markers.
  std::vector<std::string> outsideMarkers;
  bool inMarker = false;
  for (const std::string& line : SplitLines(source)) {
    const bool markerStarts = line.rfind("<!-- example", 0) == 0;
    if (!inMarker && !markerStarts) {
      outsideMarkers.push_back(line);
    }
    inMarker = (inMarker || markerStarts) && line.find("-->") == std::string::npos;
  }
  EXPECT_EQ(SplitLines(packaged), outsideMarkers);
  EXPECT_LT(outsideMarkers.size(), SplitLines(source).size());

  std::size_t pages = 0;
  std::size_t links = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(documents)) {
    const std::string name = entry.path().filename().string();
    if (!EndsWith(name, ".md") && !EndsWith(name, ".md.gz")) {
      continue;
    }
    ++pages;
    const std::string page = entry.path().lexically_relative(documents).generic_string();
    for (const std::string& link : MarkdownLinks(ReadDocument(entry.path()))) {
      ++links;
      EXPECT_EQ(link.find("://"), std::string::npos) << page << ": " << link;
      const std::size_t hash = link.find('#');
      const std::string path = link.substr(0, hash);
      fs::path target =
          path.empty() ? entry.path() : (entry.path().parent_path() / path).lexically_normal();
      if (!path.empty() && !fs::exists(target)) {
        target += ".gz";
      }
      const std::string inside = target.lexically_relative(documents).generic_string();
      EXPECT_FALSE(inside.empty() || StartsWith(inside, "..")) << page << ": " << link;
      if (!fs::is_regular_file(target)) {
        ADD_FAILURE() << page << ": " << link << " points nowhere";
        continue;
      }
      if (hash != std::string::npos) {
        EXPECT_EQ(MarkdownAnchors(ReadDocument(target)).count(link.substr(hash + 1)), 1u)
            << page << ": " << link << " names no heading of " << inside;
      }
    }
  }
  EXPECT_GT(pages, 1u);
  EXPECT_GT(links, 10u);
}

// The pages read as pages in a pager: no example marker, which a web page
// hides and `less` shows whole; and, as Debian policy keeps
// /usr/share/doc, each over 4 KiB compressed with gzip -9n (no name or time
// in its header, so the same sources give the same package), the others not
// (the edge itself is held on pages of 4096 and 4097 bytes beside this test).
TEST_F(DebianPackage, ThePagesAreReadersCopiesCompressedAsDebianKeepsThem) {
  const fs::path documents = Unpacked() / "usr/share/doc/quorvin-probe";
  std::size_t compressed = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(documents)) {
    const std::string name = entry.path().filename().string();
    const bool gz = EndsWith(name, ".md.gz");
    if (!gz && !EndsWith(name, ".md")) {
      continue;
    }
    const std::string page = entry.path().lexically_relative(documents).generic_string();
    const std::string text = ReadDocument(entry.path());
    EXPECT_EQ(ExampleMarkerLines(text), std::vector<std::size_t>{}) << page;
    EXPECT_EQ(text.size() > 4096, gz) << page << ": " << text.size() << " bytes";
    if (gz) {
      ++compressed;
      const std::string bytes = ReadFile(entry.path());
      // The gzip header: no file name (flag bit 3) and no time.
      ASSERT_GE(bytes.size(), 10u) << page;
      EXPECT_EQ(static_cast<unsigned char>(bytes[3]) & 0x08u, 0u) << page;
      EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << page;
      // Compressed at gzip's best, -9.
      EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 2u) << page;
    }
  }
  EXPECT_GT(compressed, 1u);
  // The images a page shows stay as they are, for a viewer to open.
  EXPECT_TRUE(fs::is_regular_file(documents / "doc/timing-write-cycle.svg"));
}

// In Debian's machine-readable format: every file under the one licence,
// whose text is word for word that of LICENSE in the sources.
TEST_F(DebianPackage, StatesItsLicenceInTheMachineReadableFormat) {
  const std::vector<std::string> paragraphs =
      Paragraphs(ReadFile(Unpacked() / "usr/share/doc/quorvin-probe/copyright"));
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_TRUE(StartsWith(paragraphs[0],
                         "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/"
                         "1.0/\nUpstream-Name: quorvin-probe\n"))
      << paragraphs[0];
  EXPECT_EQ(paragraphs[1],
            "Files: *\nCopyright: 2026 the quorvin-probe developers\nLicense: Expat\n");

  // The licence's text: each line indented by one space, an empty one as " .".
  ASSERT_TRUE(StartsWith(paragraphs[2], "License: Expat\n")) << paragraphs[2];
  std::string text;
  for (const std::string& line :
       SplitLines(paragraphs[2].substr(std::string("License: Expat\n").size()))) {
    ASSERT_TRUE(StartsWith(line, " ")) << line;
    text += (line == " ." ? "" : line.substr(1)) + "\n";
  }
  const std::string licence = ReadFile(QUORVIN_LICENSE_FILE);
  const std::size_t grant = licence.find("Permission is hereby granted");
  ASSERT_NE(grant, std::string::npos);
  EXPECT_EQ(text, licence.substr(grant));
  EXPECT_NE(licence.find("Copyright (c) 2026 the quorvin-probe developers\n"), std::string::npos);
}

TEST_F(DebianPackage, TheUnpackedProgramStopsOnTheHardwareLibraryWithItsAdvice) {
  ExpectStopsOnTheHardwareLibrary(Unpacked() / "usr/bin/quorvin-probe");
}

TEST_F(DebianPackage, TheUnpackedProgramRunsOnTheSimulatorThroughTheLibraryPath) {
  ExpectRunsOnTheSimulator(Unpacked() / "usr/bin/quorvin-probe",
                           Unpacked() / "usr/lib/quorvin/sim");
}

/// A manual page as man shows it, its words joined by single spaces however
/// the lines are filled; also checks that groff and man have no warning on it
/// and that lexgrog reads the whatis entry of `name`.
std::string ManualPageWords(const fs::path& page, const std::string& name) {
  // Every warning groff has, on the page's source: man shows only some.
  ProgramRun typeset(PortLibrary::NotLoaded());
  typeset.command = {QUORVIN_GROFF, "-ww", "-man", "-z"};
  typeset.standardInput = RunTool({QUORVIN_GZIP, "-dc", page.string()}).standardOutput;
  const ProgramResult checked = RunProgram(typeset);
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.standardError, "");

  const ProgramResult shown =
      RunTool({QUORVIN_MAN, "--warnings=w", "-l", page.string()}, {{"MANWIDTH", "80"}});
  EXPECT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.standardError, "");
  std::string words;
  for (const std::string& line : SplitLines(shown.standardOutput)) {
    // A section heading stands alone at the margin.
    if (!line.empty() && line[0] != ' ') {
      words += "[" + line + "] ";
    }
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) {
      words += word + " ";
    }
  }

  // The whatis entry that man -k and apropos show.
  const ProgramResult whatis = RunTool({QUORVIN_LEXGROG, page.string()});
  EXPECT_EQ(whatis.exitCode, 0) << whatis.standardOutput;
  EXPECT_NE(whatis.standardOutput.find("\"" + name + " - "), std::string::npos)
      << whatis.standardOutput;
  return words;
}

void ExpectMentions(const std::string& words, const std::vector<std::string>& mentioned) {
  for (const std::string& part : mentioned) {
    EXPECT_NE(words.find(part), std::string::npos) << part << "\nin: " << words;
  }
}

TEST_F(DebianPackage, EveryProgramHasItsManualPage) {
  std::set<std::string> programs;
  for (const fs::directory_entry& entry : fs::directory_iterator(Unpacked() / "usr/bin")) {
    programs.insert(entry.path().filename().string());
  }
  EXPECT_EQ(programs.count("quorvin-trace"), 1u);
  std::set<std::string> pages;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(Unpacked() / "usr/share/man/man1")) {
    pages.insert(entry.path().filename().string());
  }
  std::set<std::string> expected;
  for (const std::string& program : programs) {
    expected.insert(program + ".1.gz");
  }
  EXPECT_EQ(pages, expected);
}

TEST_F(DebianPackage, TheProgramsManualPageRendersWithoutWarnings) {
  const fs::path page = Unpacked() / "usr/share/man/man1/quorvin-probe.1.gz";
  const std::string words = ManualPageWords(page, "quorvin-probe");
  ExpectMentions(words, {"[NAME]", "[SYNOPSIS]", "[DESCRIPTION]", "[WHAT IT TOUCHES]",
                         "[ENVIRONMENT]", "[EXIT STATUS]", "[FILES]", "[EXAMPLES]",
                         "[SEE ALSO]"});
  // Each example's command whole on a line of its own, to be copied as it
  // stands, on a terminal of 80 columns and on a narrow one.
  for (const char* width : {"80", "60"}) {
    SCOPED_TRACE(std::string("MANWIDTH=") + width);
    const ProgramResult shown = RunTool({QUORVIN_MAN, "-l", page.string()}, {{"MANWIDTH", width}});
    std::set<std::string> lines;
    for (const std::string& line : SplitLines(shown.standardOutput)) {
      lines.insert(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    }
    for (const char* command :
         {"LD_LIBRARY_PATH=/usr/lib/quorvin/sim quorvin-probe",
          "QUORVIN_TRACE=run.trace quorvin-probe", "quorvin-trace check run.trace",
          "QUORVIN_PARPORT=1 quorvin-probe"}) {
      EXPECT_EQ(lines.count(command), 1U) << command << "\nin:\n" << shown.standardOutput;
    }
  }
  ExpectMentions(words, {"QUORVIN_PARPORT", "QUORVIN_TRACE", "parport_pc", "ppdev",
                         "the group lp", "/usr/lib/quorvin/sim/libio.so", "no chip answered"});
  // The trace tool and the decoder, under SEE ALSO.
  const std::size_t seeAlso = words.find("[SEE ALSO]");
  ASSERT_NE(seeAlso, std::string::npos);
  ExpectMentions(words.substr(seeAlso),
                 {"quorvin-trace(1)", "/usr/share/libsigrokdecode/decoders/quorvin/"});
}

TEST_F(DebianPackage, TheTraceToolsManualPageRendersWithoutWarnings) {
  const std::string words =
      ManualPageWords(Unpacked() / "usr/share/man/man1/quorvin-trace.1.gz", "quorvin-trace");
  ExpectMentions(words, {"[NAME]", "[SYNOPSIS]", "[DESCRIPTION]", "[SUBCOMMANDS]",
                         "[EXIT STATUS]", "[EXAMPLES]", "[SEE ALSO]"});
  // Every subcommand and option the tool takes today.
  ExpectMentions(words, {"decode", "--operations", "--accesses", "check", "--allowance", "vcd",
                         "--pins", "--output", "--gtkw", "wavejson", "--from", "--to", "--lines",
                         "--cycle", "--help", "--version", "quorvin-probe(1)", "QUORVIN_TRACE"});
}

class Tarball : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { package = std::make_unique<Package>(".tar.gz"); }
  static void TearDownTestSuite() { package.reset(); }
  void SetUp() override {
    ASSERT_FALSE(package->File().empty()) << "no .tar.gz in " << QUORVIN_PACKAGE_DIR;
  }

  /// The tarball's one top folder, unpacked into a scratch folder, once.
  static fs::path Unpacked() {
    const fs::path into = package->Scratch() / "unpacked";
    if (!fs::exists(into)) {
      fs::create_directory(into);
      ProgramRun unpack(PortLibrary::NotLoaded());
      unpack.command = {QUORVIN_CMAKE, "-E", "tar", "xf", package->File().string()};
      unpack.workingDirectory = into;
      const ProgramResult unpacked = RunProgram(unpack);
      EXPECT_EQ(unpacked.exitCode, 0) << unpacked.standardError;
    }
    return into / ("quorvin-probe-" + std::string(kVersion) + "-" + QUORVIN_PACKAGE_SYSTEM);
  }

  static inline std::unique_ptr<Package> package;
};

// The installed layout under a folder of the user's choice.
TEST_F(Tarball, HoldsTheInstalledLayoutInOneFolder) {
  EXPECT_EQ(package->File().filename().string(),
            "quorvin-probe-" + std::string(kVersion) + "-" + QUORVIN_PACKAGE_SYSTEM + ".tar.gz");
  for (const char* file :
       {"bin/quorvin-probe", "lib/quorvin/libio.so", "lib/quorvin/sim/libio.so",
        "share/doc/quorvin-probe/README.md.gz", "share/man/man1/quorvin-probe.1.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(Unpacked() / file)) << file;
  }
}

TEST_F(Tarball, TheUnpackedProgramRunsBothWays) {
  ExpectStopsOnTheHardwareLibrary(Unpacked() / "bin/quorvin-probe");
  ExpectRunsOnTheSimulator(Unpacked() / "bin/quorvin-probe", Unpacked() / "lib/quorvin/sim");
}

}  // namespace
