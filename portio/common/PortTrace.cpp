/*
 * Keeps port accesses in memory, each stamped with the steady clock, and writes them out as text
 * only when the trace is destroyed. A trace without a file records and writes nothing.
 */
#include "PortTrace.h"

#include <chrono>
#include <cinttypes>

namespace portio {

namespace {
// A complete test run makes a few thousand accesses; this keeps the vector
// from growing during one.
constexpr std::size_t kExpectedAccesses = 8192;
}  // namespace

PortTrace::PortTrace(std::FILE* traceFile) : file(traceFile) { accesses.reserve(kExpectedAccesses); }

PortTrace::~PortTrace() {
  if (file == nullptr) {
    return;
  }
  for (const PortAccess& access : accesses) {
    const std::string line = FormatLine(access);
    std::fwrite(line.data(), 1, line.size(), file);
  }
  // The trace owns the file; closing it also flushes the lines still buffered.
  std::fclose(file);
}

void PortTrace::Record(bool isWrite, std::uint16_t port, std::uint8_t value) {
  if (file == nullptr) {
    return;
  }
  // The clock is read before push_back, so a vector that has to grow does not delay this access's
  // stamp.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  accesses.push_back(PortAccess{static_cast<std::int64_t>(nanoseconds), isWrite, port, value});
}

std::string PortTrace::FormatLine(const PortAccess& access) {
  char line[64];
  // A write of 5 to port 0x378 at 1200 ns gives 1200 out 0378 05.
  const int length = std::snprintf(line, sizeof line, "%" PRId64 " %s %04X %02X\n",
                                   access.nanoseconds, access.isWrite ? "out" : "in",
                                   static_cast<unsigned int>(access.port),
                                   static_cast<unsigned int>(access.value));
  return std::string(line, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace portio
