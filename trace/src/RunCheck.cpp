// SPDX-License-Identifier: MIT

#include "trace/RunCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "TextFormat.h"
#include "trace/CompleteRun.h"
#include "trace/RunTraffic.h"

namespace trace {

namespace {

/// `out 037A`, `in 0379`: an access without its byte.
std::string PortText(bool isWrite, std::uint16_t port) {
  char text[16];
  std::snprintf(text, sizeof text, "%s %04X", isWrite ? "out" : "in",
                static_cast<unsigned int>(port));
  return text;
}

/// `out 037A 09`, `in 0379 C7`, as the trace has it.
std::string AccessText(const PortAccess& access) {
  char text[8];
  std::snprintf(text, sizeof text, " %02X", static_cast<unsigned int>(access.value));
  return PortText(access.isWrite, access.port) + text;
}

/// `out 037A 09`; a status read as `in 0379`, whatever the lines answer.
std::string AccessText(const ExpectedAccess& access) {
  char text[8];
  std::snprintf(text, sizeof text, " %02X", static_cast<unsigned int>(access.value));
  return PortText(access.isWrite, access.port) + (access.isWrite ? text : "");
}

CheckResult Difference(std::size_t line, const std::string& what) {
  CheckResult result;
  result.matches = false;
  result.line = line;
  result.message = (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what;
  return result;
}

/// Names an access by what the run makes of it. A complete run has
/// thousands of accesses that match: only the one a message is about is
/// named.
class RunNames {
 public:
  explicit RunNames(const std::vector<RunPart>& run) : parts(run) {}

  /// `write 0x05555 <- 0xAA (probe 1, cycle 2 of 9)`.
  std::string Cycle(const ExpectedAccess& access) const {
    return parts[access.part].cycles[access.cycle].Text() + " (" + Place(access) + ")";
  }

  /// `out 0378 AA (probe 1, cycle 2 of 9: write 0x05555 <- 0xAA, the byte on
  /// the data lines)`: the access, its cycle, and what it puts on the lines.
  std::string Access(const ExpectedAccess& access) const {
    std::string role;
    if (access.addressBit >= 0) {
      role = ", address bit " + std::to_string(access.addressBit);
    } else if (access.chipByte) {
      role = ", the byte on the data lines";
    }
    return AccessText(access) + " (" + Place(access) + ": " +
           parts[access.part].cycles[access.cycle].Text() + role + ")";
  }

  /// How many cycles of the run come after the one `access` belongs to.
  std::size_t CyclesAfter(const ExpectedAccess& access) const {
    std::size_t after = parts[access.part].cycles.size() - access.cycle - 1;
    for (std::size_t p = access.part + 1; p < parts.size(); ++p) {
      after += parts[p].cycles.size();
    }
    return after;
  }

 private:
  /// `probe 1, cycle 2 of 9`.
  std::string Place(const ExpectedAccess& access) const {
    const RunPart& part = parts[access.part];
    return part.name + ", cycle " + std::to_string(access.cycle + 1) + " of " +
           std::to_string(part.cycles.size());
  }

  const std::vector<RunPart>& parts;
};

bool SameCycle(const ExpectedAccess& a, const ExpectedAccess& b) {
  return a.part == b.part && a.cycle == b.cycle;
}

/// A trace that holds the first `accesses.size()` accesses of `expected`
/// and no more: a run cut short (killed, its disk full). Named with the
/// cycle it ends in, from its first line to the trace's last.
CheckResult TraceEnds(const std::vector<PortAccess>& accesses,
                      const std::vector<ExpectedAccess>& expected, const RunNames& names) {
  const std::size_t held = accesses.size();
  const ExpectedAccess& next = expected[held];
  const std::size_t lastLine = held == 0 ? 0 : accesses.back().line;
  const std::string more = std::to_string(names.CyclesAfter(next));
  std::size_t first = held;
  while (first > 0 && SameCycle(expected[first - 1], next)) {
    --first;
  }
  if (first == held) {
    return Difference(lastLine,
                      "the trace ends here; expected " + names.Cycle(next) + " and " + more +
                          " cycles more");
  }
  std::size_t end = held;
  while (end < expected.size() && SameCycle(expected[end], next)) {
    ++end;
  }
  return Difference(lastLine, "the trace ends here, within " + names.Cycle(next) +
                                  ", of which it holds " + std::to_string(held - first) +
                                  " of its " + std::to_string(end - first) +
                                  " accesses (the cycle's lines " +
                                  std::to_string(accesses[first].line) + " to " +
                                  std::to_string(lastLine) + "); " + more +
                                  " cycles more expected");
}

/// The wait the tool makes from access `before` to the next lasted at least
/// its length less `allowanceNanoseconds`.
CheckResult WaitAfter(const std::vector<PortAccess>& accesses, std::size_t before,
                      const ExpectedAccess& expected, const RunNames& names,
                      std::int64_t allowanceNanoseconds) {
  const std::int64_t gap = accesses[before + 1].nanoseconds - accesses[before].nanoseconds;
  const std::int64_t needed = static_cast<std::int64_t>(expected.waitMicroseconds) * 1000;
  if (expected.wait == WaitKind::None || gap >= needed - allowanceNanoseconds) {
    return {};
  }
  const char* what = expected.wait == WaitKind::WriteStrobe      ? "the write strobe of "
                     : expected.wait == WaitKind::BeforeCycleEnd ? "the wait before the end of "
                                                                 : "the wait after ";
  return Difference(accesses[before + 1].line,
                    what + names.Cycle(expected) + " lasted " + Microseconds(gap) +
                        " (from line " + std::to_string(accesses[before].line) +
                        "); expected at least " + Microseconds(needed) + ", less " +
                        std::to_string(allowanceNanoseconds) + " ns allowed for the counter");
}

}  // namespace

CheckResult CheckCompleteRun(const std::vector<PortAccess>& accesses,
                             std::int64_t allowanceNanoseconds) {
  const std::vector<RunPart>& parts = CompleteRun();
  const RunNames names(parts);
  const std::vector<ExpectedAccess> expected = ExpectedAccesses(parts);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i == accesses.size()) {
      return TraceEnds(accesses, expected, names);
    }
    const ExpectedAccess& want = expected[i];
    const PortAccess& found = accesses[i];
    // What a status read gives is the programmer's answer, not the tool's.
    if (found.isWrite != want.isWrite || found.port != want.port ||
        (want.isWrite && found.value != want.value)) {
      return Difference(found.line,
                        "expected " + names.Access(want) + ", found " + AccessText(found));
    }
    if (i > 0) {
      const CheckResult wait =
          WaitAfter(accesses, i - 1, expected[i - 1], names, allowanceNanoseconds);
      if (!wait.matches) {
        return wait;
      }
    }
  }
  if (accesses.size() > expected.size()) {
    const PortAccess& more = accesses[expected.size()];
    return Difference(more.line, "expected the end of the run, found " + AccessText(more));
  }
  const auto writes = std::count_if(expected.begin(), expected.end(),
                                    [](const ExpectedAccess& access) { return access.isWrite; });
  CheckResult result;
  result.message = "the complete run: " + std::to_string(writes) + " writes, " +
                   std::to_string(expected.size() - static_cast<std::size_t>(writes)) +
                   " reads, every cycle and wait as expected";
  return result;
}

}  // namespace trace
