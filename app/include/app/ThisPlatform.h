// SPDX-License-Identifier: MIT

#pragma once

// What the tool's command line means and its help says differently from one
// system to another; the build compiles the definitions of the system it
// builds for.

/// The characters an option starts with: "-", and on Windows also "/".
extern const char* const kOptionStarts;

/// kOptionStarts as the help says it: "-", or "- or /".
extern const char* const kOptionStartsHelp;

/// The rest of the help's paragraph that starts 'The port is reached through
/// the port I/O library "io": ': which file the program loads from where, and
/// the setting that names the port; every line, the last too, ends in a line
/// end.
extern const char* const kPortLibraryHelp;

/// The help's last line, without its line end: where the rest is written.
extern const char* const kFurtherHelp;
