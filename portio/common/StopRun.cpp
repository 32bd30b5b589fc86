/*
 * Prints the message on standard error and exits with status 1.
 */
#include "portio/common/StopRun.h"

#include <cstdio>
#include <cstdlib>

namespace portio {

void StopRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

}  // namespace portio
