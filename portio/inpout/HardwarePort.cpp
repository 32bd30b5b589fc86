// SPDX-License-Identifier: MIT
//
// The port of the hardware "io" library on Windows: the machine's parallel
// port through InpOut and its kernel driver, made ready at the first access
// and kept for the life of the process.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "portio/common/EndRun.h"
#include "portio/common/PortBackend.h"
#include "portio/inpout/InpOutBackend.h"
#include "portio/inpout/LoadedInpOut.h"
#include "portio/inpout/PortBase.h"

portio::PortBackend& portio::ActiveBackend() {
  static inpout::LoadedInpOut calls;
  static inpout::InpOutBackend port(calls, std::getenv(inpout::kPortBaseSetting), portio::EndRun);
  return port;
}
