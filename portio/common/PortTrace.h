#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace portio {

/// One port access as the library saw it.
struct PortAccess {
  std::int64_t nanoseconds;  ///< monotonic clock at the access
  bool isWrite;
  std::uint16_t port;
  std::uint8_t value;
};

/// Records every port access in memory and writes them out, one line each,
/// when the trace ends (at process end). Lines read
///   <nanoseconds> out <port> <value>
///   <nanoseconds> in <port> <value>
/// with the port as four and the value as two upper-case hexadecimal digits.
class PortTrace {
 public:
  /// A trace that records nothing.
  PortTrace() = default;

  /// A trace into `file`, which it closes when done.
  explicit PortTrace(std::FILE* file);

  ~PortTrace();
  PortTrace(const PortTrace&) = delete;
  PortTrace& operator=(const PortTrace&) = delete;

  void Record(bool isWrite, std::uint16_t port, std::uint8_t value);

  /// Formats one access as its trace line, line end included.
  static std::string FormatLine(const PortAccess& access);

 private:
  std::FILE* file = nullptr;
  std::vector<PortAccess> accesses;
};

/// The name of the setting that names the trace file.
constexpr const char* kTraceSetting = "QUORVIN_TRACE";

}  // namespace portio
