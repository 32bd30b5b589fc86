// SPDX-License-Identifier: MIT

#include "portio/common/TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "portio/common/posix/AboveStandardStreams.h"

namespace portio {

namespace {

// As many links as the kernel follows in one path before it calls it a loop.
constexpr int kMostLinksFollowed = 40;

// Another run may create its trace between our removing the old entry and
// creating ours; each try replaces what the last one found.
constexpr int kCreateAttempts = 8;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a link, `link` its entry, may be followed where it lies, by the
// rule the kernel applies to protected links: in a sticky folder anyone may
// write to, such as /tmp, only a link of our own, or of the folder's owner.
// Anyone can plant a link there; followed blindly, root's trace would replace
// whatever it points to. The rule holds here whatever the kernel is set to,
// since we follow the links ourselves and replace what they lead to.
bool MayFollow(const std::string& name, const struct stat& link) {
  struct stat folder {};
  if (stat(FolderOf(name).c_str(), &folder) != 0) {
    return false;
  }
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// The name `path` leads to through symbolic links, as open follows them: the
// last link's target, whether or not anything is there. 0, or ELOOP for a
// loop, EACCES for a link that may not be followed, or the error of reading a
// link.
int FinalName(const std::string& path, std::string& name) {
  name = path;
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    struct stat entry {};
    if (lstat(name.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
      return 0;  // nothing there, or no link: open reports what stands in the way
    }
    if (!MayFollow(name, entry)) {
      return EACCES;
    }
    char target[PATH_MAX];
    const ssize_t length = readlink(name.c_str(), target, sizeof target);
    if (length < 0) {
      return errno;
    }
    if (static_cast<std::size_t>(length) == sizeof target) {
      return ENAMETOOLONG;
    }
    const std::string text(target, static_cast<std::size_t>(length));
    name = text[0] == '/' ? text : FolderOf(name) + "/" + text;
  }
  return ELOOP;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The standard stream, output or error, that already writes to `file`, or
// -1. The trace goes through that stream's own open file, at its offset: a
// second opening would write over what the program writes there.
int OwnOutputWritingTo(const struct stat& file) {
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (fstat(stream, &open) == 0 && SameFile(open, file)) {
      return stream;
    }
  }
  return -1;
}

}  // namespace

TraceFile::~TraceFile() {
  if (descriptor >= 0) {
    close(descriptor);
  }
}

int TraceFile::Open(const std::string& path) {
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) {
    return errno;  // a loop of links among them
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    const int opened = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
      return errno;
    }
    descriptor = AboveStandardStreams(opened);
    return descriptor < 0 ? errno : 0;
  }
  // /dev/stdout, or any other name, for the file the program's output goes
  // to: the trace follows what the program writes there.
  if (const int stream = exists ? OwnOutputWritingTo(existing) : -1; stream >= 0) {
    descriptor = fcntl(stream, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return descriptor < 0 ? errno : 0;
  }
  if (exists && access(path.c_str(), W_OK) != 0) {
    return errno;  // a file its owner protected stays as it is
  }
  std::string name;
  if (const int failure = FinalName(path, name)) {
    return failure;
  }
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    if (unlink(name.c_str()) != 0 && errno != ENOENT) {
      return errno;
    }
    // 0666 less the umask, as for any new file.
    const int created =
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (created < 0) {
      if (errno == EEXIST) {
        continue;
      }
      return errno;
    }
    descriptor = AboveStandardStreams(created);
    if (descriptor < 0) {
      // The empty file made here would stand where the old trace was, as if
      // a trace had been written: take it away again.
      const int failure = errno;
      unlink(name.c_str());
      return failure;
    }
    if (exists && geteuid() == 0 && existing.st_uid != 0) {
      // Root replacing a user's trace gives it back to that user, whose next
      // run could otherwise not write it. A file system that refuses leaves
      // it root's, which changes nothing for this run.
      if (fchown(descriptor, existing.st_uid, existing.st_gid) != 0) {
        // Root's, as created: this run writes it all the same.
      }
    }
    return 0;
  }
  // Each try found another run's new trace there: that one stays, its run's.
  return EEXIST;
}

int TraceFile::Append(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (written == 0) {
      return EIO;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

const char* TraceFile::ErrorText(int error) { return std::strerror(error); }

}  // namespace portio
