// SPDX-License-Identifier: MIT

#include "app/ThisPlatform.h"

// A path starts with "/" here: a file handed to the tool is no option.
const char* const kOptionStarts = "-";
