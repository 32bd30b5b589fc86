// SPDX-License-Identifier: MIT

#include "app/StandardConsole.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Pause.h"

void StandardConsole::Write(const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // A user watching a slow port sees each line as it comes.
  if ((std::fflush(stdout) != 0 || !written) && writeError == 0) {
    writeError = errno != 0 ? errno : EIO;
  }
}

void StandardConsole::WriteMessage(const std::string& text) {
  // The report before it is already flushed. Standard error is unbuffered in
  // C, but the Windows C runtime buffers it when it is not the console (a
  // file, a pipe): flushed, it comes before the pause's prompt there too.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void StandardConsole::Pause() {
  const std::string failure = platform::Pause();
  if (!failure.empty()) {
    // Not a failed test, but the user was not asked for the key.
    std::fprintf(stderr, "quorvin-probe: the pause did not run: %s\n", failure.c_str());
  }
}

int StandardConsole::Finish(int status, const char* written) {
  errno = 0;
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && writeError == 0) {
    writeError = errno != 0 ? errno : EIO;
  }
  if (writeError == 0) {
    return status;
  }
  // A report that never reached its reader is no report.
  std::fprintf(stderr, "quorvin-probe: cannot write %s: %s\n", written, std::strerror(writeError));
  return 1;
}
