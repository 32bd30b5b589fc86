// The port of the hardware "io" library on Windows: the machine's parallel
// port through InpOut and its kernel driver, made ready at the first access
// and kept for the life of the process.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "InpOutBackend.h"
#include "LoadedInpOut.h"
#include "PortBackend.h"
#include "PortBase.h"

namespace {

// The entry points cannot report a failure and the program only checks that
// they exist, so a port that cannot be reached ends the run here: a run must
// never report on a programmer it never reached.
[[noreturn]] void StopRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

}  // namespace

portio::PortBackend& portio::ActiveBackend() {
  static inpout::LoadedInpOut calls;
  static inpout::InpOutBackend port(calls, std::getenv(inpout::kPortBaseSetting), StopRun);
  return port;
}
