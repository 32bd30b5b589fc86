#include "TraceSession.h"

#include <chrono>
#include <cstring>

#include "FatalSignals.h"
#include "SettingValue.h"
#include "TraceLine.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace portio {

namespace {

// The session the signal handler writes out; there is one per library.
TraceSession* signalledSession = nullptr;

// Standard error without the C streams, whose locks a signal may have
// interrupted.
void WriteToStandardError(const char* text) {
#if defined(_WIN32)
  static_cast<void>(_write(2, text, static_cast<unsigned int>(std::strlen(text))));
#else
  if (write(STDERR_FILENO, text, std::strlen(text)) < 0) {
    // Nothing more can be said where standard error is gone.
  }
#endif
}

}  // namespace

bool TraceSession::Start(const std::string& path, std::string& error) {
  failurePrefix = FailurePrefix(path);
  if (const int failure = file.Open(path)) {
    error = failurePrefix + TraceFile::ErrorText(failure);
    return false;
  }
  started = true;
  signalledSession = this;
  CallOnFatalSignals(&TraceSession::FinishFromSignal);
  return true;
}

void TraceSession::Append(bool isWrite, std::uint16_t port, std::uint8_t value) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  log.Append(PortAccess{static_cast<std::int64_t>(nanoseconds), isWrite, port, value});
}

bool TraceSession::Finish(std::string& error) {
  if (!started) {
    return true;
  }
  // A signal now would find the trace half written by us and end the
  // process before it is in place.
  const FatalSignalsHeld held;
  if (finished.exchange(true)) {
    return true;
  }
  StopCallingOnFatalSignals();
  if (const int failure = WriteOut()) {
    error = failurePrefix + TraceFile::ErrorText(failure);
    return false;
  }
  return true;
}

int TraceSession::WriteOut() {
  // Lines go out in blocks: one system call per line would stretch the end
  // of a long trace.
  char block[8192];
  std::size_t filled = 0;
  int failure = 0;
  log.ForEach([&](const PortAccess& access) {
    if (failure != 0) {
      return;
    }
    char line[kMaxTraceLine];
    const std::size_t length = FormatTraceLine(access, line);
    if (filled + length > sizeof block) {
      failure = file.Write(block, filled);
      filled = 0;
    }
    std::memcpy(block + filled, line, length);
    filled += length;
  });
  if (failure == 0 && filled > 0) {
    failure = file.Write(block, filled);
  }
  if (failure == 0) {
    failure = file.Commit();
  }
  if (failure != 0) {
    // What the target held stays: it is replaced by a whole trace or not at all.
    file.Discard();
  }
  return failure;
}

void TraceSession::FinishFromSignal() {
  TraceSession* const session = signalledSession;
  if (session == nullptr || session->finished.exchange(true)) {
    return;
  }
  if (const int failure = session->WriteOut()) {
    WriteToStandardError(session->failurePrefix.c_str());
    WriteToStandardError(TraceFile::ErrorText(failure));
    WriteToStandardError("\n");
  }
}

std::string TraceSession::FailurePrefix(const std::string& path) {
  const std::string shown = ShownPath(path);
  return std::string("io: cannot write the port trace to ") + shown + " (" + kTraceSetting + "=" +
         shown + "): ";
}

}  // namespace portio
