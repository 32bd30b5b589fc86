// SPDX-License-Identifier: MIT

#include "trace/Operations.h"

#include "trace/Wiring.h"

namespace trace {

namespace {

/// Follows the lines access by access and closes an operation when an
/// access completes one.
class OperationDecoder {
 public:
  explicit OperationDecoder(const std::vector<PortAccess>& trace) : accesses(trace) {}

  std::vector<Operation> Decode() {
    for (index = 0; index < accesses.size(); ++index) {
      const PortAccess& access = accesses[index];
      if (access.port == kDataPort && access.isWrite) {
        Data(access.value);
      } else if (access.port == kControlPort && access.isWrite) {
        Control(access.value);
      } else if (access.port == kStatusPort && !access.isWrite) {
        Status(access.value);
      }
    }
    FinishShift();
    // What the trace cut short still shows, up to its last access.
    const std::size_t last = accesses.empty() ? 0 : accesses.size() - 1;
    if (reading) {
      reading = false;
      Close(readBack, last);
    }
    if (inParallel) {
      inParallel = false;
      Close(parallel, last);
    }
    return operations;
  }

 private:
  void Data(unsigned int value) {
    const unsigned int rising = ~data & value;
    const unsigned int falling = data & ~value;
    data = value;
    if ((control & kParallelMode) != 0) {
      if (inParallel) {
        parallel.byteAccess = index;
      }
      // The lines carry a chip byte and clock nothing.
      return;
    }
    // A read-back ends with the fall of the pulse that shifted out its last
    // sample, the driver's last access of it.
    if ((falling & kReadClock) != 0 && reading && shiftsAfterSamples == kReadBackSamples) {
      reading = false;
      Close(readBack, index);
    }
    // A shift ends with its clock low again, the line the driver leaves it
    // at: its last edge, the fall after the last bit, is the shift's own.
    if ((falling & kAddressClock) != 0 && shifting) {
      shiftEnd = index;
    }
    if ((rising & kAddressClock) != 0) {
      if (!shifting) {
        // A new address ends a read-back that stopped short of its samples.
        FinishReadBack();
        open = Operation{};
        open.kind = OperationKind::AddressShift;
        shifting = true;
      }
      open.address = (open.address << 1) | ((value & kAddressData) != 0 ? 1U : 0U);
      ++open.bitCount;
      open.clockAccesses.push_back(index);
      shiftEnd = index;
      return;
    }
    if ((rising & kReadClock) != 0) {
      if ((value & kAddressData) != 0) {
        FinishShift();
        FinishReadBack();
        readBack = Operation{};
        readBack.kind = OperationKind::ReadBack;
        reading = true;
        shiftsAfterSamples = 0;
      } else if (reading && readBack.sampleCount > 0 && shiftsAfterSamples < kReadBackSamples) {
        ++shiftsAfterSamples;
      }
    }
  }

  void Control(unsigned int value) {
    const unsigned int rising = ~control & value;
    const unsigned int falling = control & ~value;
    control = value;
    if ((rising & kParallelMode) != 0) {
      FinishShift();
      FinishReadBack();
      parallel = Operation{};
      parallel.kind = OperationKind::ParallelWrite;
      parallel.byteAccess = index;
      inParallel = true;
    }
    if (inParallel && (value & kWriteStrobe) != 0) {
      strobeHighSince = accesses[index].nanoseconds;
      strobeHeld = true;
      parallel.strobeHighAccess = index;
    }
    if (inParallel && (falling & kWriteStrobe) != 0) {
      parallel.strobed = true;
      parallel.value = static_cast<std::uint8_t>(data);
      parallel.strobeFallAccess = index;
      parallel.strobeNanoseconds = strobeHeld ? accesses[index].nanoseconds - strobeHighSince : 0;
      if (!strobeHeld) {
        parallel.strobeHighAccess = index;
      }
    }
    if (inParallel && (falling & kParallelMode) != 0) {
      inParallel = false;
      strobeHeld = false;
      Close(parallel, index);
    }
    if ((rising & kChipAccess) != 0) {
      FinishShift();
      Operation on;
      on.kind = OperationKind::AccessOn;
      Close(on, index);
    }
    if ((falling & kChipAccess) != 0) {
      FinishShift();
      Operation off;
      off.kind = OperationKind::AccessOff;
      Close(off, index);
    }
  }

  void Status(unsigned int value) {
    // A read-back whose eight samples are all shifted out takes no more.
    if (reading && shiftsAfterSamples == kReadBackSamples) {
      FinishReadBack();
    }
    if (reading) {
      if (readBack.sampleCount < kReadBackSamples && shiftsAfterSamples == readBack.sampleCount) {
        readBack.samples[static_cast<std::size_t>(readBack.sampleCount)] =
            static_cast<std::uint8_t>(value);
        // A low line is a 1 bit; the first sample is the top bit.
        if ((value & kReadBack) == 0) {
          readBack.value = static_cast<std::uint8_t>(
              readBack.value | (0x80U >> static_cast<unsigned int>(readBack.sampleCount)));
        }
        ++readBack.sampleCount;
        return;
      }
    }
    FinishShift();
    Operation read;
    read.kind = OperationKind::StatusRead;
    read.value = static_cast<std::uint8_t>(value);
    Close(read, index);
  }

  /// Closes a pending address shift at its last clock edge.
  void FinishShift() {
    if (!shifting) {
      return;
    }
    shifting = false;
    Close(open, shiftEnd);
  }

  /// Adds `operation`, completed by access `last`.
  void Close(Operation operation, std::size_t last) {
    // A shift still open, or a read-back waiting for its last clock to fall,
    // ended before this operation.
    if (operation.kind != OperationKind::AddressShift) {
      FinishShift();
    }
    if (operation.kind != OperationKind::ReadBack && reading &&
        shiftsAfterSamples == kReadBackSamples) {
      FinishReadBack();
    }
    // An operation completed by an access an earlier one took has none of
    // its own but that one. The idle accesses before it are its own too,
    // whatever waits fall among them: they begin it (the control write and
    // the first data line setting of a shift), and a pause of the scheduler
    // after one of them must not hand them to the operation before.
    operation.firstAccess = nextFirst <= last ? nextFirst : last;
    operation.lastAccess = last;
    operations.push_back(operation);
    nextFirst = last + 1 > nextFirst ? last + 1 : nextFirst;
  }

  /// Closes a read-back that something else cut short, at the access before.
  void FinishReadBack() {
    if (!reading) {
      return;
    }
    reading = false;
    if (index == 0) {
      return;
    }
    Close(readBack, index - 1);
  }

  const std::vector<PortAccess>& accesses;
  std::vector<Operation> operations;
  std::size_t index = 0;
  std::size_t nextFirst = 0;

  unsigned int data = 0;
  unsigned int control = 0;

  bool shifting = false;
  Operation open;
  std::size_t shiftEnd = 0;

  bool reading = false;
  Operation readBack;
  int shiftsAfterSamples = 0;

  bool inParallel = false;
  Operation parallel;
  bool strobeHeld = false;
  std::int64_t strobeHighSince = 0;
};

}  // namespace

std::vector<Operation> DecodeOperations(const std::vector<PortAccess>& accesses) {
  return OperationDecoder(accesses).Decode();
}

}  // namespace trace
