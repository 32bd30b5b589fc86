#include "TraceFile.h"

#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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

// A device name (NUL, CON, COM1, ...) names the device in every folder and
// with any extension, so a temporary name beside it would be the device too.
bool IsDeviceName(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  std::string name = path.substr(start, path.find('.', start) - start);
  for (char& c : name) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") {
    return true;
  }
  return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) &&
         name[3] >= '1' && name[3] <= '9';
}

// A file, or nothing yet: the trace is written beside it and renamed. A
// device, a pipe (\\.\...) or a folder is written directly.
bool NamesAFile(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0 || IsDeviceName(path)) {
    return false;
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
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
  std::string written = path;
  const bool replace = NamesAFile(path);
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
