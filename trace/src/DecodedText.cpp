// SPDX-License-Identifier: MIT

#include "trace/DecodedText.h"

#include <cstdio>
#include <string>

#include "TextFormat.h"
#include "trace/BusCycles.h"
#include "trace/Commands.h"
#include "trace/CompleteRun.h"
#include "trace/Operations.h"

namespace trace {

namespace {

/// The access a line about `operation` is shown at. Accesses that changed
/// no line before a rise or fall of chip access, or before a status read,
/// belong to it but did nothing for it: it is shown where it happened. (Its
/// cycle, like every cycle, is shown at its first access.)
std::size_t ShownAccess(const Operation& operation) {
  switch (operation.kind) {
    case OperationKind::AccessOn:
    case OperationKind::AccessOff:
    case OperationKind::StatusRead:
      return operation.lastAccess;
    default:
      return operation.firstAccess;
  }
}

/// Where the parts of the complete run begin, by the place of their first
/// cycle, and what the report calls the probe. A part is marked only where
/// its first cycle is the one it begins with and the trace has as many
/// cycles as it takes, so that a trace of something else is not cut into
/// probes.
struct PartStart {
  std::size_t cycle;
  std::string text;
};

std::vector<PartStart> PartStarts(const std::vector<BusCycle>& cycles) {
  std::vector<PartStart> starts;
  std::size_t first = 0;
  for (const RunPart& part : CompleteRun()) {
    if (first + part.cycles.size() <= cycles.size() &&
        cycles[first].Request() == part.cycles.front().Text()) {
      const std::string reported =
          part.reportNumber > 0 ? ", reported as #" + std::to_string(part.reportNumber) : "";
      starts.push_back({first, "=== " + part.name + reported + " ==="});
    }
    first += part.cycles.size();
  }
  return starts;
}

/// Writes the lines in the order of the accesses they are shown at: a wait
/// comes between the lines of the accesses before and after it, wherever it
/// falls in a command, a cycle or an operation.
class DecodedWriter {
 public:
  DecodedWriter(const std::vector<PortAccess>& trace, DecodeOptions decodeOptions,
                std::ostream& output)
      : accesses(trace),
        options(decodeOptions),
        out(output),
        operations(DecodeOperations(trace)),
        cycles(DecodeCycles(operations)),
        waits(FindWaits(trace)),
        waitDepth(waits.size(), 0),
        withinCycle(waits.size(), false) {}

  void Write() {
    const std::vector<Command> commands = DecodeCommands(cycles);
    PlaceWaits(commands);
    const std::vector<PartStart> starts = PartStarts(cycles);
    std::size_t nextStart = 0;
    for (const Command& command : commands) {
      const bool lone = command.kind == CommandKind::Cycle;
      for (std::size_t c = command.firstCycle; c <= command.lastCycle; ++c) {
        if (nextStart < starts.size() && starts[nextStart].cycle == c) {
          Line(CycleShownAccess(c), 0, starts[nextStart++].text);
        }
        if (c == command.firstCycle && !lone) {
          Line(CycleShownAccess(c), 0, command.Text(cycles));
        }
        Line(CycleShownAccess(c), lone ? 0 : 1, Numbered(c));
        Details(cycles[c], lone ? 1 : 2);
      }
    }
    if (options.accesses && nextAccess < accesses.size()) {
      Line(nextAccess, 0, "after the last cycle");
      accessDepth = 1;
    }
    CatchUp(accesses.size());
  }

 private:
  std::size_t CycleShownAccess(std::size_t c) const { return cycles[c].firstAccess; }

  /// Where a cycle's own work begins: its first access, but for a cycle of
  /// one access that does the work (chip access switched, a status read),
  /// that access. The accesses before it only settle the lines.
  std::size_t OwnStart(const BusCycle& cycle) const {
    return ShownAccess(operations[cycle.firstOperation]);
  }

  /// `cycle 7: write 0x05555 <- 0xAA`: the number `wavejson --cycle` takes.
  std::string Numbered(std::size_t c) const {
    return "cycle " + std::to_string(c + 1) + ": " + cycles[c].Text();
  }

  /// A wait among a cycle's own accesses where the driver waits for nothing
  /// is no wait of the protocol: the scheduler took the processor within the
  /// cycle. It is a pause, shown under its cycle; the others stand at the
  /// left, however long they last: the driver's own waits, among them the
  /// write strobe held high and the settling before chip access drops.
  void PlaceWaits(const std::vector<Command>& commands) {
    std::size_t w = 0;
    for (const Command& command : commands) {
      for (std::size_t c = command.firstCycle; c <= command.lastCycle; ++c) {
        for (; w < waits.size() && waits[w].afterAccess < cycles[c].lastAccess; ++w) {
          if (waits[w].afterAccess >= OwnStart(cycles[c]) &&
              !HoldsTheStrobe(cycles[c], waits[w].afterAccess)) {
            withinCycle[w] = true;
            waitDepth[w] = command.kind == CommandKind::Cycle ? 1 : 2;
          }
        }
      }
    }
  }

  /// Whether access `a` raises or holds the write strobe that a parallel
  /// write of `cycle` ends: the gap after it is the strobe's own wait.
  bool HoldsTheStrobe(const BusCycle& cycle, std::size_t a) const {
    for (std::size_t o = cycle.firstOperation; o <= cycle.lastOperation; ++o) {
      const Operation& operation = operations[o];
      if (operation.kind == OperationKind::ParallelWrite && operation.strobed &&
          operation.strobeFallAccess == a + 1 && operation.strobeHighAccess == a) {
        return true;
      }
    }
    return false;
  }

  void Details(const BusCycle& cycle, int depth) {
    if (!options.operations && !options.accesses) {
      return;
    }
    for (std::size_t o = cycle.firstOperation; o <= cycle.lastOperation; ++o) {
      const Operation& operation = operations[o];
      // A cycle of one operation named as that operation (a status read, a
      // shift of another length) is not said twice.
      const bool sameText = cycle.firstOperation == cycle.lastOperation &&
                            cycle.kind == CycleKind::Other &&
                            OperationText(operation) == cycle.other;
      // Its accesses go under it, those before the one it is shown at too.
      accessDepth = sameText ? depth : depth + 1;
      if (!sameText) {
        Line(ShownAccess(operation), depth, OperationText(operation));
      }
      if (options.accesses) {
        CatchUp(operation.lastAccess + 1);
      }
    }
  }

  /// Shows what comes before access `a`: in access order, the accesses not
  /// shown yet (with --accesses) and the waits that end at or before it.
  void CatchUp(std::size_t a) {
    for (;;) {
      const bool waitFirst = nextWait < waits.size() && waits[nextWait].afterAccess < a &&
                             (!options.accesses || nextAccess > waits[nextWait].afterAccess);
      if (waitFirst) {
        ShowWait(waits[nextWait], waitDepth[nextWait], withinCycle[nextWait]);
        ++nextWait;
      } else if (options.accesses && nextAccess < a) {
        if (accessDepth == 0) {
          Print(nextAccess, 0, "before the first cycle");
          accessDepth = 1;
        }
        ShowAccess(nextAccess, accessDepth);
        ++nextAccess;
      } else {
        return;
      }
    }
  }

  void ShowWait(const Wait& wait, int depth, bool pause) {
    const std::string until = " until line " + std::to_string(accesses[wait.afterAccess + 1].line);
    Print(wait.afterAccess, depth,
          pause ? "pause " + Microseconds(wait.nanoseconds) + " within the cycle," + until
                : "wait " + Microseconds(wait.nanoseconds) + until);
  }

  void ShowAccess(std::size_t a, int depth) {
    const PortAccess& access = accesses[a];
    char text[32];
    std::snprintf(text, sizeof text, "%s %04X %02X", access.isWrite ? "out" : "in",
                  static_cast<unsigned int>(access.port), static_cast<unsigned int>(access.value));
    Print(a, depth, text);
  }

  /// A line shown at access `a`, after everything that came before it.
  void Line(std::size_t a, int depth, const std::string& what) {
    CatchUp(a);
    Print(a, depth, what);
  }

  void Print(std::size_t a, int depth, const std::string& what) {
    // The reader keeps every timestamp within 2^62 ns of the first.
    const std::int64_t since = accesses[a].nanoseconds - accesses.front().nanoseconds;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%16s  line %6zu  ", Microseconds(since).c_str(),
                  accesses[a].line);
    out << prefix << std::string(static_cast<std::size_t>(depth) * 2, ' ') << what << '\n';
  }

  const std::vector<PortAccess>& accesses;
  DecodeOptions options;
  std::ostream& out;
  std::vector<Operation> operations;
  std::vector<BusCycle> cycles;
  std::vector<Wait> waits;
  std::vector<int> waitDepth;
  std::vector<bool> withinCycle;
  std::size_t nextWait = 0;
  std::size_t nextAccess = 0;
  /// How deep the accesses not shown yet go: under the operation before.
  int accessDepth = 0;
};

}  // namespace

void WriteDecoded(const std::vector<PortAccess>& accesses, DecodeOptions options,
                  std::ostream& out) {
  DecodedWriter(accesses, options, out).Write();
}

}  // namespace trace
