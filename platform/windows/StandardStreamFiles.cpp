// SPDX-License-Identifier: MIT
//
// What the trace tool asks of its standard streams, apart from what every
// program needs: the probe program links none of it.

#include "platform/StandardStreams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace platform {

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
