#include "TraceFile.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace portio {

namespace {

std::FILE* Stream(void* handle) { return static_cast<std::FILE*>(handle); }

// Replacing a file that is open elsewhere (the loaded library itself) is
// refused by Windows; that is the error the user needs to hear.
int ErrorOfLastCall() {
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

TraceFile::~TraceFile() { Discard(); }

void TraceFile::Discard() {
  if (handle != nullptr) {
    std::fclose(Stream(handle));
    handle = nullptr;
  }
  if (!temporary.empty()) {
    std::remove(temporary.c_str());
    temporary.clear();
  }
}

int TraceFile::Open(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  const bool replace = std::filesystem::is_regular_file(status) ||
                       status.type() == std::filesystem::file_type::not_found;
  std::string written = path;
  if (replace) {
    target = path;
    written = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
  }
  // Binary, so that the trace reads the same on every platform: LF line
  // ends, not the CR LF of text mode.
  std::FILE* const stream = std::fopen(written.c_str(), "wb");
  if (stream == nullptr) {
    return errno != 0 ? errno : EIO;
  }
  handle = stream;
  if (replace) {
    temporary = written;
  }
  return 0;
}

int TraceFile::Write(const char* data, std::size_t size) {
  if (std::fwrite(data, 1, size, Stream(handle)) != size) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

int TraceFile::Commit() {
  const int closed = std::fclose(Stream(handle));
  handle = nullptr;
  if (closed != 0) {
    return errno != 0 ? errno : EIO;
  }
  if (temporary.empty()) {
    return 0;
  }
  if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return ErrorOfLastCall();
  }
  temporary.clear();
  return 0;
}

const char* TraceFile::ErrorText(int error) { return std::strerror(error); }

}  // namespace portio
