// SPDX-License-Identifier: MIT

#include "trace/BusCycles.h"

#include <cstdio>

namespace trace {

namespace {

// Turns the operations of a trace into bus cycles and puts both into words. DecodeCycles walks the
// operations once, joining an address shift with the strobed parallel write or complete read-back
// right behind it; any other operation becomes a cycle of its own, so none is lost and the order
// holds. Cycles refer to operations by index, so Decode hands back both lists together. The
// wording matters beyond display: Request and the command matcher recognise cycles by how their
// text begins.
std::string Format(const char* format, unsigned int a, unsigned int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Prints whole microseconds and three padded decimals: 20005 ns becomes "20.005 us".
std::string Microseconds(std::int64_t nanoseconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%03lld us", static_cast<long long>(nanoseconds / 1000),
                static_cast<long long>((nanoseconds < 0 ? -nanoseconds : nanoseconds) % 1000));
  return text;
}

// Both indices are inclusive and must be valid. The kind is left at its default, which the
// fallback in DecodeCycles relies on when it fills in only `other`.
BusCycle FromOperations(const std::vector<Operation>& operations, std::size_t first,
                        std::size_t last) {
  BusCycle cycle;
  cycle.firstOperation = first;
  cycle.lastOperation = last;
  cycle.firstAccess = operations[first].firstAccess;
  cycle.lastAccess = operations[last].lastAccess;
  return cycle;
}

// A shift of any other length is no address, so it is never paired with the operation after it.
bool IsAddress(const Operation& operation) {
  return operation.kind == OperationKind::AddressShift && operation.bitCount == kAddressBits;
}

}  // namespace

std::string OperationText(const Operation& operation) {
  switch (operation.kind) {
    case OperationKind::AccessOn:
      return "control bit 2 rises";
    case OperationKind::AccessOff:
      return "control bit 2 falls";
    case OperationKind::AddressShift:
      // IsBringUp looks for this exact text, singular "bit" included, so a change here must be
      // made there too.
      return Format("shift 0x%06X (%u bit", operation.address,
                    static_cast<unsigned int>(operation.bitCount)) +
             (operation.bitCount == 1 ? ")" : "s)");
    case OperationKind::ReadBack: {
      std::string text = Format("read-back 0x%02X, samples", operation.value);
      for (int i = 0; i < operation.sampleCount; ++i) {
        text += Format(" %02X", operation.samples[static_cast<std::size_t>(i)]);
      }
      // A read-back short of eight samples, say "(3 of 8)", is also one that DecodeCycles will not
      // take as a read.
      if (operation.sampleCount < 8) {
        text += Format(" (%u of 8)", static_cast<unsigned int>(operation.sampleCount));
      }
      return text;
    }
    case OperationKind::ParallelWrite:
      return operation.strobed ? Format("parallel byte 0x%02X, strobe ", operation.value) +
                                     Microseconds(operation.strobeNanoseconds)
                               : std::string("parallel mode without a strobe");
    case OperationKind::StatusRead:
      return Format("status read 0x%02X", operation.value);
  }
  return {};
}

std::string BusCycle::Text() const {
  switch (kind) {
    case CycleKind::Write:
      return Format("write 0x%05X <- 0x%02X", address, value);
    case CycleKind::Read:
      return Format("read 0x%05X -> 0x%02X", address, value);
    case CycleKind::AccessOn:
      return "chip access on";
    case CycleKind::AccessOff:
      return "chip access off";
    case CycleKind::Other:
      return other;
  }
  return {};
}

// The cycle without the chip's answer, so that it can be compared with an expected cycle: "read
// 0x00002 -> 0x01" becomes "read 0x00002". A write keeps its value, since the driver chose it.
std::string BusCycle::Request() const {
  if (kind == CycleKind::Read) {
    return Format("read 0x%05X", address);
  }
  if (kind == CycleKind::Other && other.rfind("status read", 0) == 0) {
    return "status read";
  }
  return Text();
}

std::vector<BusCycle> DecodeCycles(const std::vector<Operation>& operations) {
  std::vector<BusCycle> cycles;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const Operation& operation = operations[i];
    // The bounds test comes first here and `paired` comes first in both conditions below, so
    // operations[i + 1] is never read past the end.
    const bool paired = i + 1 < operations.size() && IsAddress(operation);
    if (paired && operations[i + 1].kind == OperationKind::ParallelWrite &&
        operations[i + 1].strobed) {
      BusCycle cycle = FromOperations(operations, i, i + 1);
      cycle.kind = CycleKind::Write;
      cycle.address = operation.address;
      cycle.value = operations[i + 1].value;
      cycle.strobeNanoseconds = operations[i + 1].strobeNanoseconds;
      cycles.push_back(cycle);
      // Steps over the second half of the pair, which would otherwise show up again as a cycle of
      // its own.
      ++i;
    } else if (paired && operations[i + 1].kind == OperationKind::ReadBack &&
               operations[i + 1].sampleCount == 8) {
      BusCycle cycle = FromOperations(operations, i, i + 1);
      cycle.kind = CycleKind::Read;
      cycle.address = operation.address;
      cycle.value = operations[i + 1].value;
      cycles.push_back(cycle);
      ++i;
    } else {
      BusCycle cycle = FromOperations(operations, i, i);
      if (operation.kind == OperationKind::AccessOn) {
        cycle.kind = CycleKind::AccessOn;
      } else if (operation.kind == OperationKind::AccessOff) {
        cycle.kind = CycleKind::AccessOff;
      } else {
        cycle.other = OperationText(operation);
      }
      cycles.push_back(cycle);
    }
  }
  return cycles;
}

DecodedTrace Decode(const std::vector<PortAccess>& accesses) {
  DecodedTrace decoded;
  decoded.operations = DecodeOperations(accesses);
  decoded.cycles = DecodeCycles(decoded.operations);
  return decoded;
}

}  // namespace trace
