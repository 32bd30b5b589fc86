// SPDX-License-Identifier: MIT

#include "portio/common/TraceFile.h"

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "portio/common/posix/AboveStandardStreams.h"

namespace portio {

namespace {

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

// Whether `file` is a library the process has loaded, this one or any
// other: its code and data are mapped from the file, and cut short it would
// take them from under the running code, which dies by SIGBUS at its next
// touch of a page that is gone. The loader names each library by the path it
// was found at; the program itself, named "" here, and the kernel's vDSO,
// named without a folder, are no file of this search: opening the program
// for writing the kernel refuses itself (ETXTBSY).
bool IsLoadedLibrary(const struct stat& file) {
  struct Search {
    const struct stat* file;
    bool found;
  } search{&file, false};
  dl_iterate_phdr(
      [](dl_phdr_info* library, std::size_t, void* data) {
        auto& wanted = *static_cast<Search*>(data);
        struct stat loaded {};
        wanted.found = library->dlpi_name != nullptr &&
                       std::strchr(library->dlpi_name, '/') != nullptr &&
                       stat(library->dlpi_name, &loaded) == 0 && SameFile(loaded, *wanted.file);
        return wanted.found ? 1 : 0;
      },
      &search);
  return search.found;
}

// Past a file size limit (ulimit -f) a write then fails with EFBIG, and the
// run ends with the trace's line for it, where SIGXFSZ would end it without a
// word. A disposition the process was given stays.
void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    signal(SIGXFSZ, SIG_IGN);
  }
}

}  // namespace

const char* TraceFile::ErrorText(int error) {
  return error == kInUse ? kInUseText : std::strerror(error);
}

TraceFile::~TraceFile() {
  if (descriptor >= 0) {
    close(descriptor);
  }
}

int TraceFile::Open(const std::string& path) {
  // As the shell opens `> path`: the kernel follows the links and applies its
  // protections, and a file that is there keeps its owner and mode. It is
  // cut short only once nothing below refuses it.
  IgnoreFileSizeSignal();
  const int opened = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (opened < 0) {
    // ETXTBSY: the file of a program that runs, this one's own among them.
    return errno == ETXTBSY ? kInUse : errno;
  }
  descriptor = AboveStandardStreams(opened);
  struct stat file {};
  if (descriptor < 0 || fstat(descriptor, &file) != 0) {
    return errno;
  }
  // /dev/stdout, or any other name, for what the program's output goes to:
  // the trace follows what the program writes there.
  if (const int stream = OwnOutputWritingTo(file); stream >= 0) {
    close(descriptor);
    descriptor = fcntl(stream, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return descriptor < 0 ? errno : 0;
  }
  if (!S_ISREG(file.st_mode)) {
    return 0;  // a FIFO, a terminal, a device: written as it stands
  }
  if (IsLoadedLibrary(file)) {
    return kInUse;
  }
  // Held until the process ends: a second run tracing to this file is
  // refused here, before it could cut short what this one writes.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? kInUse : errno;
  }
  cutShort = ftruncate(descriptor, 0) == 0;
  return cutShort ? 0 : errno;
}

void TraceFile::Reserve(std::size_t size) {
  // FALLOC_FL_KEEP_SIZE: the room is the file's, past its end, and no byte
  // shows in it, however the run ends. A file system that cannot reserve
  // room (EOPNOTSUPP), or finds none (ENOSPC, which the first line's write
  // then reports), changes nothing.
  if (cutShort) {
    static_cast<void>(fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)));
  }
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

}  // namespace portio
