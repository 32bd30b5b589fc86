// SPDX-License-Identifier: MIT

#include "portio/common/TraceFile.h"

#include <windows.h>

#include <cerrno>
#include <string>

namespace portio {

namespace {

HANDLE Handle(void* handle) { return static_cast<HANDLE>(handle); }

// The C library's names for what went wrong, so that messages read as on
// other platforms. A file that is open elsewhere (the loaded library itself,
// the trace of a run still going) cannot be written on Windows.
int ErrorOfLastCall() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return TraceFile::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

TraceFile::~TraceFile() {
  if (handle != nullptr) {
    CloseHandle(Handle(handle));
  }
}

int TraceFile::Open(const std::string& path) {
  // Opened as it stands first, to learn what it is: a device (NUL, CON, COM1)
  // or a pipe is written as it is.
  const HANDLE existing =
      CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      handle = existing;
      return 0;
    }
    CloseHandle(existing);
  }
  // As the command processor opens `> path`: a file that is there is cut
  // short, keeping its permissions. Shared for reading only: a second run
  // tracing to the same file is refused while this one writes.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return ErrorOfLastCall();
  }
  handle = file;
  cutShort = SetEndOfFile(file) != 0;
  return cutShort ? 0 : ErrorOfLastCall();
}

// Windows allocates a file's room as it is written: of what the first line
// costs, the clock's first reading and the formatting's first run are paid
// before the first access, the room with the first line's write.
void TraceFile::Reserve(std::size_t) {}

int TraceFile::Append(const char* data, std::size_t size) {
  // WriteFile writes the bytes as they are: LF line ends, as on every
  // platform, never the CR LF of a C stream in text mode.
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(Handle(handle), data, static_cast<DWORD>(size), &written, nullptr)) {
      return ErrorOfLastCall();
    }
    if (written == 0) {
      return EIO;
    }
    data += written;
    size -= written;
  }
  return 0;
}

}  // namespace portio
