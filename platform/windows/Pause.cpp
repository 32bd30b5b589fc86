// SPDX-License-Identifier: MIT

#include "platform/Pause.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Exit statuses above this are the exception codes of a process that crashed,
// which read best in hexadecimal.
constexpr int kLargestPlainStatus = 0xFFFF;

}  // namespace

std::string Pause() {
  // The command processor writes its prompt on its own handle: everything the
  // program printed must be on the console first.
  std::fflush(stdout);
  errno = 0;
  const int status = std::system("PAUSE");
  if (status == 0) {
    return {};
  }
  // PAUSE itself always succeeds, so any other status means that no prompt was
  // shown and no key was waited for.
  if (status == -1) {
    return std::string("the command processor could not be started: ") + std::strerror(errno);
  }
  char text[64];
  if (status < 0 || status > kLargestPlainStatus) {
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned int>(status));
  } else {
    std::snprintf(text, sizeof text, "%d", status);
  }
  return std::string("the command processor ended with exit status ") + text;
}

}  // namespace platform
