// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

/// What the command line asks of the tool. Asking for help or the version
/// must not touch the programmer: the probes send chip commands. Neither must
/// an option the tool does not have: a user who tries one expects it to change
/// what is sent, and the run would send the protection command all the same.
enum class Request { RunTest, ShowHelp, ShowVersion, RefuseOption };

/// The request, and for RefuseOption the argument refused.
struct CommandLineRequest {
  Request request = Request::RunTest;
  std::string option;
};

/// Any argument that starts with one of `optionStarts` other than "--help",
/// "-h", "/?" and "--version" is refused, wherever it stands ("-" and "--"
/// alone among them): the first such is named. Else the first of those asks
/// for the help or the version. Other arguments (a file dropped on the
/// program) are ignored.
CommandLineRequest ReadRequest(int argc, const char* const* argv, std::string_view optionStarts);

/// The text "--help" prints.
std::string HelpText();

/// The text "--version" prints.
std::string VersionText();

/// The line on standard error for `option`, which the tool does not take,
/// with the bytes that would break the line escaped.
std::string OptionRefusal(const std::string& option);

/// The exit status after an option the tool does not take, as for any other
/// wrong use of a command.
constexpr int kRefusedOptionStatus = 2;
