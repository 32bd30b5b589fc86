// SPDX-License-Identifier: MIT
//
// Compiled as a source of quorvin-trace, with what it links: the trace tool
// reads traces and shows names as the port libraries do, through the text
// library beneath both, and must not reach into a port library for it.
#include "portio/common/SettingValue.h"

bool TraceToolReadsASetting() { return portio::SettingIsSet("1"); }
