// SPDX-License-Identifier: MIT

#include "app/ThisPlatform.h"

// Windows programs take options after "/" as well; a path starts with a drive
// or a backslash, so a file dropped on the program's icon is no option.
const char* const kOptionStarts = "-/";
const char* const kOptionStartsHelp = "- or /";

const char* const kPortLibraryHelp =
    "io.dll, loaded from\n"
    "the program's own folder, else from the Windows system folder; the zip's\n"
    "drives the parallel port through InpOut. QUORVIN_PORT_BASE=0x... names the\n"
    "port's base (from Device Manager) when it is not 0x378.\n";

const char* const kFurtherHelp = "More: the zip's README.txt";
