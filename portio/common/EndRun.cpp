// SPDX-License-Identifier: MIT

#include "portio/common/EndRun.h"

#include <cstdio>
#include <cstdlib>

namespace portio {

void EndRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

}  // namespace portio
