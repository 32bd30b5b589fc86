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

void Pause() {
  // The command processor writes its prompt on its own handle: everything the
  // program printed must be on the console first.
  std::fflush(stdout);
  errno = 0;
  const int status = std::system("PAUSE");
  if (status == 0) {
    return;
  }
  // PAUSE itself always succeeds, so any other status means that no prompt was
  // shown and no key was waited for; the user is told why, once.
  if (status == -1) {
    std::fprintf(stderr,
                 "quorvin-probe: the pause did not run: the command processor could not be "
                 "started: %s\n",
                 std::strerror(errno));
  } else if (status < 0 || status > kLargestPlainStatus) {
    std::fprintf(stderr,
                 "quorvin-probe: the pause did not run: the command processor ended with exit "
                 "status 0x%08X\n",
                 static_cast<unsigned int>(status));
  } else {
    std::fprintf(stderr,
                 "quorvin-probe: the pause did not run: the command processor ended with exit "
                 "status %d\n",
                 status);
  }
  std::fflush(stderr);
}

}  // namespace platform
