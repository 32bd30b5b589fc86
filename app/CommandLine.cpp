// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"

#include "app/ThisPlatform.h"
#include "text/Escaped.h"

// Turns the arguments into a single request and builds the text that answers each request other
// than a test run. The scan covers the whole command line even after help or the version is asked
// for, because a later refused option overrides both. The refused argument travels in the result,
// for OptionRefusal to quote. Nothing here prints or keeps state, so the caller picks the stream
// and the exit status.
CommandLineRequest ReadRequest(int argc, const char* const* argv, std::string_view optionStarts) {
  Request first = Request::RunTest;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    Request asked = Request::RunTest;
    // Tested before the option starts, or "-h" would be refused for its "-"; "/?" asks for help
    // even where "/" starts no option.
    if (argument == "--help" || argument == "-h" || argument == "/?") {
      asked = Request::ShowHelp;
    } else if (argument == "--version") {
      asked = Request::ShowVersion;
    } else if (!argument.empty() && optionStarts.find(argument.front()) != std::string_view::npos) {
      // The empty check must come first, as front() on an empty view is undefined. Returning at
      // once drops any earlier request: "--help -x" refuses "-x".
      return {Request::RefuseOption, std::string(argument)};
    }
    // RunTest doubles as "nothing asked yet", so "--version --help" yields ShowVersion.
    if (first == Request::RunTest) {
      first = asked;
    }
  }
  return {first, {}};
}

std::string HelpText() {
  // The std::string around kPortLibraryHelp makes the first + compile, since two C strings cannot
  // be added.
  return "Usage: quorvin-probe [--help | --version]\n"
         "\n"
         "Tests a Quorvin flash programmer on the parallel port at 0x378: brings the\n"
         "programmer up, sends three fixed command sequences to its flash chip, prints\n"
         "the two bytes each returns, and waits for a key. The second command sequence\n"
         "sends the chip 0x80 and then 0x40, each after the unlock cycles. What that\n"
         "does depends on the chip, and its datasheet says: on many chips it changes a\n"
         "block's protection. The simulated chip locks its top block. Compare line #2\n"
         "with line #3 to see what changed; this tool never undoes it.\n"
         "\n"
         "The port is reached through the port I/O library \"io\": " +
         std::string(kPortLibraryHelp) +
         "\n"
         "QUORVIN_TRACE=FILE records every port access of the run in FILE.\n"
         "\n"
         "The program takes no other option: any other argument that starts with " +
         std::string(kOptionStartsHelp) +
         "\n"
         "(- and -- on their own among them) stops it before it loads the library,\n"
         "wherever it stands (before --help or after it), with one line on standard\n"
         "error and exit status 2. Any other argument is ignored.\n"
         "\n"
         "Line #1 is the chip's manufacturer and device byte; #2 and #3 the protection of\n"
         "its bottom and top block before and after the 0x80/0x40 command. When #1 reads\n"
         "0x00 0x00 or 0xFF 0xFF no chip answered, and standard error says so after the\n"
         "report: check the programmer's power, its cable and the port.\n"
         "\n"
         "Exit status: 0 after the report, also when no chip answered; 1 when the\n"
         "library is missing, unusable or stops the run, the programmer fails its\n"
         "bring-up, or the report or the port trace cannot be written; 2, before the\n"
         "library is loaded, for an option it does not take.\n"
         "\n" +
         kFurtherHelp + "\n";
}

// QUORVIN_VERSION must be a string literal to join its neighbours.
std::string VersionText() { return "quorvin-probe " QUORVIN_VERSION "\n"; }

std::string OptionRefusal(const std::string& option) {
  return "quorvin-probe: " + text::ShownName(option) +
         " is not an option: the tool takes none (see --help) and has touched no port\n";
}
