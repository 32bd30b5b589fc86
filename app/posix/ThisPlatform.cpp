// SPDX-License-Identifier: MIT

#include "app/ThisPlatform.h"

// A path starts with "/" here: a file handed to the tool is no option.
const char* const kOptionStarts = "-";
const char* const kOptionStartsHelp = "-";

const char* const kPortLibraryHelp =
    "libio.so, which the\n"
    "dynamic loader finds; the installed one drives the parallel port through\n"
    "ppdev. QUORVIN_PARPORT=N or QUORVIN_PARPORT=/dev/parportN names the port\n"
    "when it is not the one at 0x378.\n";

const char* const kFurtherHelp = "More: man quorvin-probe";
