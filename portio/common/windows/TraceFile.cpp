// SPDX-License-Identifier: MIT

#include "portio/common/TraceFile.h"

#include <windows.h>

#include <cerrno>
#include <string>

#include "TraceFileErrors.h"

namespace portio {

namespace {

HANDLE Handle(void* handle) { return static_cast<HANDLE>(handle); }

// A file on disk, by its volume and its index there: the same for every name
// and link of one file, as a device and an inode number are elsewhere.
bool DiskFileOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& file) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &file) != 0;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The standard stream, output or error, that already writes to `file`, or
// null. The trace goes through that stream's own handle, at its position: a
// second opening would write from the file's start over what the program
// writes there, or be refused by the stream's sharing as a file in use.
HANDLE OwnOutputWritingTo(const BY_HANDLE_FILE_INFORMATION& file) {
  for (const DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE open = GetStdHandle(stream);
    BY_HANDLE_FILE_INFORMATION written;
    if (DiskFileOf(open, written) && SameFile(written, file)) {
      return open;
    }
  }
  return nullptr;
}

}  // namespace

TraceFile::~TraceFile() {
  if (handle != nullptr) {
    CloseHandle(Handle(handle));
  }
}

int TraceFile::Open(const std::string& path) {
  // What the name is, learned first through a handle of no access, which no
  // other opening's sharing refuses: a folder, or the file the program's own
  // output or error goes to.
  const HANDLE named =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION file;
    const bool onDisk = DiskFileOf(named, file);
    CloseHandle(named);
    if (onDisk && (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return EISDIR;
    }
    if (const HANDLE stream = onDisk ? OwnOutputWritingTo(file) : nullptr) {
      HANDLE duplicate = nullptr;
      if (!DuplicateHandle(GetCurrentProcess(), stream, GetCurrentProcess(), &duplicate, 0, FALSE,
                           DUPLICATE_SAME_ACCESS)) {
        return ErrorOfLastCall();
      }
      handle = duplicate;
      return 0;
    }
  }
  // Opened as it stands, to learn what it is: a device (NUL, CON, COM1) or a
  // pipe is written as it is.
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
