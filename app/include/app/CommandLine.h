// SPDX-License-Identifier: MIT

#pragma once

#include <string>

/// What the command line asks of the tool. Asking for help or the version
/// must not touch the programmer: the probes send chip commands.
enum class Request { RunTest, ShowHelp, ShowVersion };

/// The first argument that is "--help", "-h", "/?" or "--version" decides;
/// any other argument is ignored.
Request ReadRequest(int argc, const char* const* argv);

/// The text "--help" prints.
std::string HelpText();

/// The text "--version" prints.
std::string VersionText();
