#include "TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "StandardStreams.h"

namespace portio {

namespace {

// Device and process files are never replaced, whatever they lead to:
// /dev/stdout is a link to the program's own output, which may be a file.
bool UnderSystemFolders(const std::string& path) {
  return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link leads to, so that the rename replaces the file and keeps
// the link.
std::string ResolvedTarget(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

TraceFile::~TraceFile() { Discard(); }

void TraceFile::Discard() {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
  if (!temporary.empty()) {
    unlink(temporary.c_str());
    temporary.clear();
  }
}

int TraceFile::Open(const std::string& path) {
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (UnderSystemFolders(path) || (exists && !S_ISREG(existing.st_mode))) {
    // Appending: through /dev/stdout into a file, the trace follows what the
    // program wrote there instead of overwriting it.
    const int opened = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
      return errno;
    }
    descriptor = AboveStandardStreams(opened);
    return descriptor < 0 ? errno : 0;
  }
  if (exists && access(path.c_str(), W_OK) != 0) {
    return errno;  // a file its owner protected stays as it is
  }
  target = exists ? ResolvedTarget(path) : path;
  std::string pattern = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
  const int created = mkostemp(pattern.data(), O_CLOEXEC);
  if (created < 0) {
    return errno;
  }
  temporary = pattern;
  descriptor = AboveStandardStreams(created);
  if (descriptor < 0) {
    return errno;
  }
  // mkstemp makes the file private; the trace gets the permissions of the
  // file it replaces, or those of any new file.
  const mode_t mode = exists ? static_cast<mode_t>(existing.st_mode & 07777) : NewFileMode();
  if (fchmod(descriptor, mode) != 0) {
    return errno;
  }
  return 0;
}

int TraceFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

int TraceFile::Commit() {
  // A full disk or a failing device may report itself only at close.
  const int closed = close(descriptor);
  descriptor = -1;
  if (closed != 0 && errno != EINTR) {
    return errno;
  }
  if (temporary.empty()) {
    return 0;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    return errno;
  }
  temporary.clear();
  return 0;
}

const char* TraceFile::ErrorText(int error) {
#if defined(__GLIBC__)
  // strerror may translate and allocate; this gives the fixed English text.
  const char* const text = strerrordesc_np(error);
  return text != nullptr ? text : "unknown error";
#else
  return std::strerror(error);
#endif
}

}  // namespace portio
