#include "platform/Pause.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void Pause() {
  // The command processor writes its prompt on its own handle: everything the
  // program printed must be on the console first.
  std::fflush(stdout);
  static_cast<void>(std::system("PAUSE"));
}

}  // namespace platform
