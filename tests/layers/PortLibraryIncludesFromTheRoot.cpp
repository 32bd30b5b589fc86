// SPDX-License-Identifier: MIT
//
// Compiled as a source of the simulated programmer, a port library: it sees
// the include folders of what it links and no other folder of the tree, so a
// driver header named by its place in the tree must not be found.
#include "driver/api/include/driver/PortLines.h"

int PortLibrarySeesTheDriver() { return SetBits(1); }
