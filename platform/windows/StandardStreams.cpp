// SPDX-License-Identifier: MIT

#include "platform/StandardStreams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace platform {

// Nothing to do: a program started without a standard handle keeps the C
// runtime's descriptor for it reserved, so no file opened later takes its
// place, and what is written there is dropped. The program tests start the
// tool without standard output to hold this.
void OpenClosedStandardStreams() {}

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

bool StandardInputReads(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION input;
  if (!GetFileInformationByHandle(GetStdHandle(STD_INPUT_HANDLE), &input)) {
    return false;
  }
  // Opened for no access at all: only to learn which file the name is.
  const HANDLE file =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION named;
  const bool known = GetFileInformationByHandle(file, &named) != 0;
  CloseHandle(file);
  return known && named.dwVolumeSerialNumber == input.dwVolumeSerialNumber &&
         named.nFileIndexHigh == input.nFileIndexHigh && named.nFileIndexLow == input.nFileIndexLow;
}

}  // namespace platform
