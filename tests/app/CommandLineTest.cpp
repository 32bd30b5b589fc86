// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"

namespace {

CommandLineRequest Read(std::vector<const char*> arguments, const char* optionStarts = "-") {
  arguments.insert(arguments.begin(), "quorvin-probe");
  return ReadRequest(static_cast<int>(arguments.size()), arguments.data(), optionStarts);
}

struct RequestCase {
  std::vector<const char*> arguments;
  const char* optionStarts;
  Request request;
  const char* option;  ///< the argument refused, for RefuseOption
};

TEST(CommandLine, AnOptionNotTakenIsRefusedWhereverItStands) {
  const RequestCase cases[] = {
      {{}, "-", Request::RunTest, ""},
      // A file dropped on the program, a number, a word: not options.
      {{"0x278", "help", "", "C:\\dumps\\chip.bin", "/home/user/chip.bin"},
       "-",
       Request::RunTest,
       ""},
      {{"--help"}, "-", Request::ShowHelp, ""},
      {{"x", "-h"}, "-", Request::ShowHelp, ""},
      {{"/?"}, "-", Request::ShowHelp, ""},
      {{"/?"}, "-/", Request::ShowHelp, ""},
      {{"--version"}, "-", Request::ShowVersion, ""},
      // The first of help and version decides between them.
      {{"--version", "--help"}, "-", Request::ShowVersion, ""},
      {{"-h", "chip.bin", "--version"}, "-", Request::ShowHelp, ""},
      // Options the tool does not have stop it before anything is sent,
      // before or after the help: the first of them is named.
      {{"--read-only"}, "-", Request::RefuseOption, "--read-only"},
      {{"chip.bin", "--port", "0x278"}, "-", Request::RefuseOption, "--port"},
      {{"-v", "--help"}, "-", Request::RefuseOption, "-v"},
      {{"--help", "--dry-run"}, "-", Request::RefuseOption, "--dry-run"},
      {{"--version", "chip.bin", "-x", "-y"}, "-", Request::RefuseOption, "-x"},
      {{"--helpme"}, "-", Request::RefuseOption, "--helpme"},
      {{"-H"}, "-", Request::RefuseOption, "-H"},
      {{"-"}, "-", Request::RefuseOption, "-"},
      {{"--"}, "-", Request::RefuseOption, "--"},
      {{"--help", "--"}, "-", Request::RefuseOption, "--"},
      // "/" starts an option only where the system says so.
      {{"/dry-run"}, "-/", Request::RefuseOption, "/dry-run"},
      {{"/help"}, "-/", Request::RefuseOption, "/help"},
      {{"/?", "/dry-run"}, "-/", Request::RefuseOption, "/dry-run"},
      {{"/dry-run"}, "-", Request::RunTest, ""},
      {{"C:\\dumps\\chip.bin", "\\\\server\\share\\chip.bin"}, "-/", Request::RunTest, ""},
  };
  for (const RequestCase& c : cases) {
    std::string shown;
    for (const char* argument : c.arguments) {
      shown += std::string(" ") + argument;
    }
    const CommandLineRequest read = Read(c.arguments, c.optionStarts);
    EXPECT_EQ(read.request, c.request) << shown << " with options after " << c.optionStarts;
    EXPECT_EQ(read.option, c.option) << shown;
  }
}

// The argument as the port libraries show a name: a line break or a
// terminal's escape sequence in it neither splits the line nor acts.
TEST(CommandLine, ARefusedOptionIsNamedInOneLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"--dry-run", "--dry-run"},
      {"-\n", "-\\n"},
      {"--\x1b[2J\r", "--\\x1b[2J\\r"},
      {"/C:\\dumps\\\"a\"", "/C:\\dumps\\\"a\""},  // a Windows path stays as it is
  };
  for (const auto& [option, shown] : cases) {
    EXPECT_EQ(OptionRefusal(option), std::string("quorvin-probe: ") + shown +
                                         " is not an option: the tool takes none (see --help) "
                                         "and has touched no port\n");
  }
}

TEST(CommandLine, TheHelpSaysWhatTheToolTouchesAndHowItEnds) {
  const std::string help = HelpText();
  for (const char* part :
       {"0x378", "\"io\"", "0x80", "Exit status", "no chip answered", "0x00 0x00 or 0xFF 0xFF",
        "QUORVIN_TRACE=FILE", "takes no other option"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// The help names what this system's program loads, the setting of this
// system's port library and where the rest is written, and nothing of the
// other system's.
TEST(CommandLine, TheHelpSpeaksOfThisSystemsLibraryAndSettings) {
#ifdef _WIN32
  const std::vector<const char*> said = {"io.dll, loaded from\nthe program's own folder",
                                         "Windows system folder", "QUORVIN_PORT_BASE=0x",
                                         "More: the zip's README.txt\n"};
  const std::vector<const char*> unsaid = {"libio.so", "QUORVIN_PARPORT", "man "};
#else
  const std::vector<const char*> said = {"libio.so, which the\ndynamic loader finds",
                                         "QUORVIN_PARPORT=N", "QUORVIN_PARPORT=/dev/parportN",
                                         "More: man quorvin-probe\n"};
  const std::vector<const char*> unsaid = {"io.dll", "QUORVIN_PORT_BASE", "README.txt"};
#endif
  const std::string help = HelpText();
  for (const char* part : said) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  for (const char* part : unsaid) {
    EXPECT_EQ(help.find(part), std::string::npos) << part;
  }
}

// Every line fits a console 80 columns wide, which wraps a longer one.
TEST(CommandLine, EveryLineOfTheHelpFitsAConsole) {
  const std::string help = HelpText();
  ASSERT_EQ(help.back(), '\n');
  std::size_t start = 0;
  for (std::size_t end = help.find('\n'); end != std::string::npos;
       start = end + 1, end = help.find('\n', start)) {
    EXPECT_LT(end - start, 80U) << help.substr(start, end - start);
  }
}

}  // namespace
