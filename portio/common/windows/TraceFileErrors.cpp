// SPDX-License-Identifier: MIT

#include "TraceFileErrors.h"

#include <windows.h>

#include <cerrno>

#include "portio/common/TraceFile.h"

namespace portio {

int ErrorOfLastCall() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    // A file that is open elsewhere (the loaded library itself, the trace of
    // a run still going) cannot be written on Windows.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return TraceFile::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    // The console's name (CONOUT$) in a program that has no console, as a
    // terminal's name where there is no terminal on Linux.
    case ERROR_INVALID_HANDLE:
      return ENXIO;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    // A pipe whose reader has gone.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    default:
      return EIO;
  }
}

// The GNU C library's words, those of the Linux build: the Windows C
// library's own differ for some ("Filename too long").
const char* TraceFile::ErrorText(int error) {
  switch (error) {
    case kInUse:
      return kInUseText;
    case ENOENT:
      return "No such file or directory";
    case EACCES:
      return "Permission denied";
    case ENOSPC:
      return "No space left on device";
    case ENAMETOOLONG:
      return "File name too long";
    case EISDIR:
      return "Is a directory";
    case ENXIO:
      return "No such device or address";
    case EFBIG:
      return "File too large";
    case EROFS:
      return "Read-only file system";
    case EPIPE:
      return "Broken pipe";
    default:
      return "Input/output error";
  }
}

}  // namespace portio
