// SPDX-License-Identifier: MIT

#pragma once

// What the tool's command line means differently from one system to another;
// the build compiles the definitions of the system it builds for.

/// The characters an option starts with: "-", and on Windows also "/".
extern const char* const kOptionStarts;
