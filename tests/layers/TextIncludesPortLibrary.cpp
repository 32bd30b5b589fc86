// SPDX-License-Identifier: MIT
//
// Compiled as a source of the text library, the bottom of the tree: it links
// no layer, so no layer's header, here a port library's, may be found.
#include "portio/common/SettingValue.h"

bool TextReadsASetting() { return portio::SettingIsSet("1"); }
