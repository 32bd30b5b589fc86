// SPDX-License-Identifier: MIT

#pragma once

// Compares a trace with the complete run the tool makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "trace/BusCycles.h"
#include "trace/CompleteRun.h"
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
  /// "line 88: expected write 0x05555 <- 0xAA (probe 1, cycle 2 of 9), found
  /// write 0x05555 <- 0xAB: ...".
  std::string message;
};

/// `cycle` of `decoded` is the cycle `expected`: the same kind, and the same
/// address and byte where the tool chose them.
bool IsExpected(const ExpectedCycle& expected, const BusCycle& cycle, const DecodedTrace& decoded);

/// The cycles, as the tool asks for them, are exactly those of `parts`. A
/// cycle that differs is named at the line where it first goes astray: the
/// address clock of the first wrong address bit, or the data write of the
/// wrong byte.
CheckResult CheckCycles(const std::vector<PortAccess>& accesses, const DecodedTrace& decoded,
                        const std::vector<RunPart>& parts);

/// Every wait of `parts`, and every write strobe, lasted at least its length
/// less `allowanceNanoseconds`. Looks at the cycles that match.
CheckResult CheckWaits(const std::vector<PortAccess>& accesses, const DecodedTrace& decoded,
                       const std::vector<RunPart>& parts, std::int64_t allowanceNanoseconds);

/// Every access is the one the tool makes for `parts` (ExpectedAccesses):
/// the same direction, port and, for a write, byte, one for one and no more.
/// The first that differs is named with its line, its cycle and part, and
/// the access expected and found.
CheckResult CheckAccesses(const std::vector<PortAccess>& accesses,
                          const std::vector<RunPart>& parts);

/// All three against CompleteRun(): the first access that differs (named as
/// CheckCycles names it where that names the same line), then CheckWaits.
CheckResult CheckCompleteRun(const std::vector<PortAccess>& accesses,
                             std::int64_t allowanceNanoseconds);

/// How many waits CheckWaits looks at for `parts`: the expected ones and
/// one strobe per write cycle.
std::size_t CountWaits(const std::vector<RunPart>& parts);

}  // namespace trace
