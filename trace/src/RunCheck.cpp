// SPDX-License-Identifier: MIT

#include "trace/RunCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "TextFormat.h"
#include "trace/Commands.h"
#include "trace/Operations.h"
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

/// The expected cycles one after another, each with the part it belongs to.
struct ExpectedStep {
  const RunPart* part;
  std::size_t indexInPart;
  const ExpectedCycle* cycle;
};

std::string Where(const ExpectedStep& step) {
  return step.part->name + ", cycle " + std::to_string(step.indexInPart + 1) + " of " +
         std::to_string(step.part->cycles.size());
}

std::vector<ExpectedStep> Steps(const std::vector<RunPart>& parts) {
  std::vector<ExpectedStep> steps;
  for (const RunPart& part : parts) {
    for (std::size_t i = 0; i < part.cycles.size(); ++i) {
      steps.push_back({&part, i, &part.cycles[i]});
    }
  }
  return steps;
}

/// Where a cycle that differs from `expected` first goes astray, as an index
/// into the trace, and how.
std::size_t Astray(const DecodedTrace& decoded, const BusCycle& cycle,
                   const ExpectedCycle& expected, std::string& how) {
  const bool isWrite = expected.kind == ExpectedKind::Write;
  const bool sameKind = (isWrite && cycle.kind == CycleKind::Write) ||
                        (expected.kind == ExpectedKind::Read && cycle.kind == CycleKind::Read);
  if (!sameKind) {
    return cycle.firstAccess;
  }
  const Operation& shift = decoded.operations[cycle.firstOperation];
  for (int bit = 0; bit < kAddressBits; ++bit) {
    const std::uint32_t mask = 1U << (kAddressBits - 1 - bit);
    if ((shift.address & mask) != (expected.address & mask)) {
      how = ": address bit " + std::to_string(kAddressBits - 1 - bit) + " is " +
            ((shift.address & mask) != 0 ? "1" : "0");
      return shift.clockAccesses[static_cast<std::size_t>(bit)];
    }
  }
  if (isWrite && cycle.value != expected.value) {
    how = ": the byte on the data lines";
    return decoded.operations[cycle.lastOperation].byteAccess;
  }
  return cycle.firstAccess;
}

}  // namespace

bool IsExpected(const ExpectedCycle& expected, const BusCycle& cycle, const DecodedTrace& decoded) {
  // A cycle of no other kind is one operation on its own.
  const Operation& only = decoded.operations[cycle.firstOperation];
  switch (expected.kind) {
    case ExpectedKind::AccessOn:
      return cycle.kind == CycleKind::AccessOn;
    case ExpectedKind::AccessOff:
      return cycle.kind == CycleKind::AccessOff;
    case ExpectedKind::StatusRead:
      return cycle.kind == CycleKind::Other && only.kind == OperationKind::StatusRead;
    case ExpectedKind::Shift:
      return cycle.kind == CycleKind::Other && only.kind == OperationKind::AddressShift &&
             only.bitCount == expected.bitCount && only.address == expected.address;
    case ExpectedKind::Write:
      return cycle.kind == CycleKind::Write && cycle.address == expected.address &&
             cycle.value == expected.value;
    case ExpectedKind::Read:
      return cycle.kind == CycleKind::Read && cycle.address == expected.address;
  }
  return false;
}

CheckResult CheckCycles(const std::vector<PortAccess>& accesses, const DecodedTrace& decoded,
                        const std::vector<RunPart>& parts) {
  const std::vector<ExpectedStep> steps = Steps(parts);
  const std::vector<BusCycle>& cycles = decoded.cycles;
  for (std::size_t i = 0; i < steps.size() || i < cycles.size(); ++i) {
    if (i >= cycles.size()) {
      const std::size_t lastLine = accesses.empty() ? 0 : accesses.back().line;
      return Difference(lastLine, "the trace ends here; expected " + steps[i].cycle->Text() + " (" +
                                      Where(steps[i]) + ") and " +
                                      std::to_string(steps.size() - i - 1) + " cycles more");
    }
    const std::size_t first = accesses[cycles[i].firstAccess].line;
    const std::size_t last = accesses[cycles[i].lastAccess].line;
    const auto lines = [&] {
      return " (the cycle's lines " + std::to_string(first) + " to " + std::to_string(last) + ")";
    };
    if (i >= steps.size()) {
      return Difference(first, "expected the end of the run, found " + cycles[i].Text() + lines());
    }
    if (!IsExpected(*steps[i].cycle, cycles[i], decoded)) {
      // A run cut short (killed, its disk full) ends in the middle of a
      // cycle: from here to its end there is no whole cycle of any kind.
      const bool cutShort =
          cycles.size() < steps.size() &&
          std::all_of(cycles.begin() + static_cast<std::ptrdiff_t>(i), cycles.end(),
                      [](const BusCycle& cycle) { return cycle.kind == CycleKind::Other; });
      if (cutShort) {
        return Difference(accesses.back().line,
                          "the trace ends here, within " + steps[i].cycle->Text() + " (" +
                              Where(steps[i]) + "), of which it holds " + cycles[i].Text() + lines() +
                              "; " + std::to_string(steps.size() - i - 1) +
                              " cycles more expected");
      }
      std::string how;
      const std::size_t at = Astray(decoded, cycles[i], *steps[i].cycle, how);
      return Difference(accesses[at].line, "expected " + steps[i].cycle->Text() + " (" +
                                               Where(steps[i]) + "), found " + cycles[i].Text() +
                                               how + lines());
    }
  }
  return {};
}

CheckResult CheckWaits(const std::vector<PortAccess>& accesses, const DecodedTrace& decoded,
                       const std::vector<RunPart>& parts, std::int64_t allowanceNanoseconds) {
  const std::vector<ExpectedStep> steps = Steps(parts);
  const std::vector<BusCycle>& cycles = decoded.cycles;
  const auto tooShort = [&](std::size_t before, std::uint32_t microseconds, const char* what,
                            const std::string& name) -> CheckResult {
    const std::int64_t gap = accesses[before + 1].nanoseconds - accesses[before].nanoseconds;
    const std::int64_t needed = static_cast<std::int64_t>(microseconds) * 1000;
    if (gap >= needed - allowanceNanoseconds) {
      return {};
    }
    return Difference(accesses[before + 1].line,
                      what + name + " lasted " + Microseconds(gap) + " (from line " +
                          std::to_string(accesses[before].line) + "); expected at least " +
                          Microseconds(needed) + ", less " + std::to_string(allowanceNanoseconds) +
                          " ns allowed for the counter");
  };
  for (std::size_t i = 0; i < steps.size() && i < cycles.size(); ++i) {
    const ExpectedCycle& expected = *steps[i].cycle;
    const BusCycle& cycle = cycles[i];
    if (!IsExpected(expected, cycle, decoded)) {
      continue;
    }
    const auto name = [&] { return expected.Text() + " (" + Where(steps[i]) + ")"; };
    CheckResult result;
    if (expected.kind == ExpectedKind::Write) {
      const std::int64_t needed = static_cast<std::int64_t>(kWriteStrobeMicroseconds) * 1000;
      if (cycle.strobeNanoseconds < needed - allowanceNanoseconds) {
        const Operation& write = decoded.operations[cycle.lastOperation];
        return Difference(accesses[write.strobeFallAccess].line,
                          "the write strobe of " + name() + " lasted " +
                              Microseconds(cycle.strobeNanoseconds) + " (from line " +
                              std::to_string(accesses[write.strobeHighAccess].line) +
                              "); expected at least " + Microseconds(needed) + ", less " +
                              std::to_string(allowanceNanoseconds) + " ns allowed for the counter");
      }
    }
    if (expected.waitAfterMicroseconds > 0) {
      if (cycle.lastAccess + 1 >= accesses.size()) {
        return Difference(accesses[cycle.lastAccess].line,
                          "the trace ends before the wait after " + name());
      }
      result = tooShort(cycle.lastAccess, expected.waitAfterMicroseconds, "the wait after ", name());
    }
    if (result.matches && expected.waitBeforeEndMicroseconds > 0 &&
        cycle.lastAccess > cycle.firstAccess) {
      result = tooShort(cycle.lastAccess - 1, expected.waitBeforeEndMicroseconds,
                        "the wait before the end of ", name());
    }
    if (!result.matches) {
      return result;
    }
  }
  return {};
}

CheckResult CheckAccesses(const std::vector<PortAccess>& accesses,
                          const std::vector<RunPart>& parts) {
  if (accesses.empty()) {
    return Difference(0, "the trace is empty");
  }
  const std::vector<ExpectedAccess> expected = ExpectedAccesses(parts);
  for (std::size_t i = 0; i < accesses.size() || i < expected.size(); ++i) {
    if (i >= expected.size()) {
      return Difference(accesses[i].line,
                        "expected the end of the run, found " + AccessText(accesses[i]));
    }
    const ExpectedAccess& want = expected[i];
    const RunPart& part = parts[want.part];
    // Named only for the first difference: a complete run has thousands of
    // accesses that match.
    const auto wanted = [&] {
      return AccessText(want) + " (" + part.name + ", cycle " + std::to_string(want.cycle + 1) +
             " of " + std::to_string(part.cycles.size()) + ": " + part.cycles[want.cycle].Text() +
             ")";
    };
    if (i >= accesses.size()) {
      return Difference(accesses.back().line, "the trace ends here; expected " + wanted() +
                                                  " and " +
                                                  std::to_string(expected.size() - i - 1) +
                                                  " accesses more");
    }
    const PortAccess& found = accesses[i];
    // What a status read gives is the programmer's answer, not the tool's.
    if (found.isWrite != want.isWrite || found.port != want.port ||
        (want.isWrite && found.value != want.value)) {
      return Difference(found.line, "expected " + wanted() + ", found " + AccessText(found));
    }
  }
  return {};
}

CheckResult CheckCompleteRun(const std::vector<PortAccess>& accesses,
                             std::int64_t allowanceNanoseconds) {
  const DecodedTrace decoded = Decode(accesses);
  // What the run sent. The first access that differs is where the trace
  // leaves the run; a cycle that differs is named at its first line where
  // its kind differs, which may come before that. Where both name one line
  // the cycle says more.
  const CheckResult cycles = CheckCycles(accesses, decoded, CompleteRun());
  CheckResult result = CheckAccesses(accesses, CompleteRun());
  if (!cycles.matches && (result.matches || cycles.line == result.line)) {
    result = cycles;
  }
  if (result.matches) {
    result = CheckWaits(accesses, decoded, CompleteRun(), allowanceNanoseconds);
  }
  return result;
}

std::size_t CountWaits(const std::vector<RunPart>& parts) {
  std::size_t count = 0;
  for (const ExpectedStep& step : Steps(parts)) {
    count += step.cycle->kind == ExpectedKind::Write ? 1U : 0U;
    count += step.cycle->waitAfterMicroseconds > 0 ? 1U : 0U;
    count += step.cycle->waitBeforeEndMicroseconds > 0 ? 1U : 0U;
  }
  return count;
}

}  // namespace trace
