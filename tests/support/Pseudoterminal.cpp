// SPDX-License-Identifier: MIT

#include "Pseudoterminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace testing_support {

namespace {

// Plays the terminal window for programs under test, on a pseudo-terminal pair. What programs
// write is read from the master side by ReadMore and piles up in `output`, which WaitForOutput
// searches and FinalOutput returns; settings and unread input are reached through the slave side.
// A failed system call is mostly recorded as a test failure without ending the test, so callers
// carry on after it.
std::string SystemError(const char* call) {
  return std::string(call) + ": " + std::strerror(errno);
}

}  // namespace

Pseudoterminal::Pseudoterminal() {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) {
    ADD_FAILURE() << SystemError("posix_openpt");
    return;
  }
  // The slave side can be opened only after both calls. On an early return `slave` stays -1, and
  // the destructor closes just the master.
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << SystemError("grantpt/unlockpt");
    return;
  }
  const char* const slaveName = ptsname(master);
  if (slaveName == nullptr) {
    ADD_FAILURE() << SystemError("ptsname");
    return;
  }
  // O_NOCTTY: the terminal is for the programs under test, not the test's own.
  slave = open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    ADD_FAILURE() << SystemError("open slave");
  }
}

Pseudoterminal::~Pseudoterminal() {
  if (slave >= 0) {
    close(slave);
  }
  if (master >= 0) {
    close(master);
  }
}

termios Pseudoterminal::Settings() const {
  termios settings{};
  if (tcgetattr(slave, &settings) != 0) {
    ADD_FAILURE() << SystemError("tcgetattr");
  }
  return settings;
}

void Pseudoterminal::Apply(const termios& settings) const {
  // TCSANOW changes the settings without discarding typed input, which TakeUnreadInput relies on.
  if (tcsetattr(slave, TCSANOW, &settings) != 0) {
    ADD_FAILURE() << SystemError("tcsetattr");
  }
}

void Pseudoterminal::Type(const std::string& keys) const {
  // A write of only some of the keys counts as a failure too; the rest is not sent.
  if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    ADD_FAILURE() << SystemError("write to the terminal");
  }
}

// Each call waits up to kPatience anew (30 s, so 30000 ms), so a program that keeps writing can
// hold a caller longer than that.
bool Pseudoterminal::ReadMore() {
  pollfd ready{master, POLLIN, 0};
  const int waitMs = static_cast<int>(std::chrono::milliseconds(kPatience).count());
  int polled = 0;
  while ((polled = poll(&ready, 1, waitMs)) < 0 && errno == EINTR) {
  }
  if (polled <= 0) {
    return false;
  }
  char buffer[4096];
  const ssize_t length = read(master, buffer, sizeof buffer);
  // EIO: every slave descriptor is closed and all output has been read.
  if (length <= 0) {
    return false;
  }
  output.append(buffer, static_cast<std::size_t>(length));
  return true;
}

bool Pseudoterminal::WaitForOutput(const std::string& text) {
  // The search covers everything read so far: text split over two reads is found, and text that
  // came earlier matches at once.
  while (output.find(text) == std::string::npos) {
    if (!ReadMore()) {
      return false;
    }
  }
  return true;
}

std::string Pseudoterminal::TakeUnreadInput() const {
  // A canonical terminal hands out only whole lines; without line mode and
  // with nothing to wait for, a read returns every byte in the queue.
  const termios saved = Settings();
  termios everything = saved;
  everything.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  // With both at 0, a read on an empty queue returns 0 at once, which ends the loop below.
  everything.c_cc[VMIN] = 0;
  everything.c_cc[VTIME] = 0;
  Apply(everything);
  std::string unread;
  char buffer[256];
  ssize_t length = 0;
  while ((length = read(slave, buffer, sizeof buffer)) > 0) {
    unread.append(buffer, static_cast<std::size_t>(length));
  }
  Apply(saved);
  return unread;
}

std::string Pseudoterminal::FinalOutput() {
  // While the test holds its own slave descriptor the terminal never hangs up, and the loop would
  // end only by timeout. Setting it to -1 keeps the destructor from closing it again.
  if (slave >= 0) {
    close(slave);
    slave = -1;
  }
  while (ReadMore()) {
  }
  return output;
}

std::string SettingsText(const termios& settings) {
  // Four fields of at most 8 hex digits, three colons and the final null take 36 characters, so 64
  // are enough.
  char fields[64];
  std::snprintf(fields, sizeof fields, "%x:%x:%x:%x", static_cast<unsigned int>(settings.c_iflag),
                static_cast<unsigned int>(settings.c_oflag),
                static_cast<unsigned int>(settings.c_cflag),
                static_cast<unsigned int>(settings.c_lflag));
  std::string text = fields;
  for (const cc_t character : settings.c_cc) {
    std::snprintf(fields, sizeof fields, ":%x", static_cast<unsigned int>(character));
    text += fields;
  }
  std::snprintf(fields, sizeof fields, " speed %u/%u",
                static_cast<unsigned int>(cfgetispeed(&settings)),
                static_cast<unsigned int>(cfgetospeed(&settings)));
  return text + fields;
}

bool TakesSingleKeys(const termios& settings) {
  // All three flags must be off, and a read must wait for one byte (VMIN 1) with no time limit
  // (VTIME 0).
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0 && settings.c_cc[VMIN] == 1 &&
         settings.c_cc[VTIME] == 0;
}

}  // namespace testing_support
