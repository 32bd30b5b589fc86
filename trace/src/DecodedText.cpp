#include "trace/DecodedText.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "trace/BusCycles.h"
#include "trace/Commands.h"
#include "trace/Operations.h"

namespace trace {

namespace {

class DecodedWriter {
 public:
  DecodedWriter(const std::vector<PortAccess>& trace, DecodeOptions decodeOptions,
                std::ostream& output)
      : accesses(trace),
        options(decodeOptions),
        out(output),
        operations(DecodeOperations(trace)),
        cycles(DecodeCycles(operations)),
        waits(FindWaits(trace)) {}

  void Write() {
    for (const Command& command : DecodeCommands(cycles)) {
      const BusCycle& first = cycles[command.firstCycle];
      Line(first.firstAccess, 0, command.Text(cycles));
      for (std::size_t c = command.firstCycle; c <= command.lastCycle; ++c) {
        if (command.kind != CommandKind::Cycle) {
          Line(cycles[c].firstAccess, 1, cycles[c].Text());
        }
        Details(cycles[c], command.kind == CommandKind::Cycle ? 1 : 2);
        WaitsUpTo(cycles[c].lastAccess);
      }
    }
    if (options.accesses && nextAccess < accesses.size()) {
      Line(nextAccess, 0, "after the last cycle");
      for (; nextAccess < accesses.size(); ++nextAccess) {
        Access(nextAccess, 1);
      }
    }
    WaitsUpTo(accesses.size());
  }

 private:
  void Details(const BusCycle& cycle, int depth) {
    if (!options.operations && !options.accesses) {
      return;
    }
    for (std::size_t o = cycle.firstOperation; o <= cycle.lastOperation; ++o) {
      Line(operations[o].firstAccess, depth, OperationText(operations[o]));
      if (options.accesses) {
        // An operation that ended on an access shown already has none of
        // its own to show.
        for (std::size_t a = std::max(operations[o].firstAccess, nextAccess);
             a <= operations[o].lastAccess; ++a) {
          Access(a, depth + 1);
        }
        nextAccess = std::max(nextAccess, operations[o].lastAccess + 1);
      }
    }
  }

  /// The waits that start at or before access `last`.
  void WaitsUpTo(std::size_t last) {
    while (nextWait < waits.size() && waits[nextWait].afterAccess <= last) {
      const Wait& wait = waits[nextWait];
      char text[64];
      std::snprintf(text, sizeof text, "wait %s until line %zu",
                    Microseconds(wait.nanoseconds).c_str(), accesses[wait.afterAccess + 1].line);
      Line(wait.afterAccess, 0, text);
      ++nextWait;
    }
  }

  void Access(std::size_t a, int depth) {
    const PortAccess& access = accesses[a];
    char text[32];
    std::snprintf(text, sizeof text, "%s %04X %02X", access.isWrite ? "out" : "in",
                  static_cast<unsigned int>(access.port), static_cast<unsigned int>(access.value));
    Line(a, depth, text);
  }

  void Line(std::size_t a, int depth, const std::string& what) {
    const std::int64_t since = accesses[a].nanoseconds - accesses.front().nanoseconds;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%16s  line %6zu  ", Microseconds(since).c_str(),
                  accesses[a].line);
    out << prefix << std::string(static_cast<std::size_t>(depth) * 2, ' ') << what << '\n';
  }

  static std::string Microseconds(std::int64_t nanoseconds) {
    char text[48];
    const std::int64_t magnitude = nanoseconds < 0 ? -nanoseconds : nanoseconds;
    std::snprintf(text, sizeof text, "%s%lld.%03lld us", nanoseconds < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 1000),
                  static_cast<long long>(magnitude % 1000));
    return text;
  }

  const std::vector<PortAccess>& accesses;
  DecodeOptions options;
  std::ostream& out;
  std::vector<Operation> operations;
  std::vector<BusCycle> cycles;
  std::vector<Wait> waits;
  std::size_t nextWait = 0;
  std::size_t nextAccess = 0;
};

}  // namespace

void WriteDecoded(const std::vector<PortAccess>& accesses, DecodeOptions options,
                  std::ostream& out) {
  DecodedWriter(accesses, options, out).Write();
}

}  // namespace trace
