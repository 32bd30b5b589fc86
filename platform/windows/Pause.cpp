#include "platform/Pause.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string Pause() {
  // The command processor writes its prompt on its own handle: everything the
  // program printed must be on the console first.
  std::fflush(stdout);
  errno = 0;
  const int status = std::system("PAUSE");
  if (status == -1) {
    return std::string("the command processor did not start: ") + std::strerror(errno);
  }
  if (status != 0) {
    return "the command processor ended with status " + std::to_string(status);
  }
  return {};
}

}  // namespace platform
