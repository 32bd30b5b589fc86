// SPDX-License-Identifier: MIT

#include "app/ThisPlatform.h"

// Windows programs take options after "/" as well; a path starts with a drive
// or a backslash, so a file dropped on the program's icon is no option.
const char* const kOptionStarts = "-/";
