// SPDX-License-Identifier: MIT

#pragma once

// Compares a trace with the complete run the tool makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trace/PortAccess.h"

namespace trace {

/// How far short of its length a wait of the tool may show in its trace. The
/// tool counts each wait in whole ticks of the platform's counter and takes
/// off it the cost of the counter reading that starts it, so a wait may show
/// up to one tick and one reading short: 200 ns on the coarsest counter it
/// runs on (100 ns ticks, as on Windows, and a reading that costs less than a
/// tick), more than enough on a counter of 1 ns ticks. The check's default,
/// and what every test of the tool's waits allows.
constexpr std::int64_t kWaitAllowanceNanoseconds = 200;

/// The first difference found, or none.
struct CheckResult {
  bool matches = true;
  /// The trace line it is on (0: the trace as a whole).
  std::size_t line = 0;
  /// "line 88: expected out 0378 AA (probe 1, cycle 2 of 9: write 0x05555 <-
  /// 0xAA, the byte on the data lines), found out 0378 AB"; for a match, what
  /// the run held: "the complete run: 2320 writes, 50 reads, ...".
  std::string message;
};

/// Holds the trace, access by access, against ExpectedAccesses(CompleteRun()):
/// the same direction, port and, for a write, byte, one for one and no more,
/// and each wait of the tool at least its length less `allowanceNanoseconds`.
/// The first that differs is named with its line, its cycle and part, and
/// the access expected and found; a trace that ends early, with the cycle it
/// ends in.
CheckResult CheckCompleteRun(const std::vector<PortAccess>& accesses,
                             std::int64_t allowanceNanoseconds);

}  // namespace trace
