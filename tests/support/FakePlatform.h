// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

// A stand-in for the platform layer, linked into unit tests in place of the
// real one: a port library that records every port access, and a counter
// that advances by a scripted or a fixed step on each reading. Its state is
// reset before and after every test.

namespace fake {

/// One call of the fake library's PortOut or PortIn, with the arguments as
/// they arrived.
struct PortCall {
  bool isWrite;
  std::int32_t port;
  std::int32_t value;  ///< the byte written, or the byte returned

  bool operator==(const PortCall& other) const {
    return isWrite == other.isWrite && port == other.port && value == other.value;
  }
};

PortCall Out(std::int32_t port, std::int32_t value);
PortCall In(std::int32_t port, std::int32_t value);

struct Platform {
  // The library "io".
  bool libraryLoads = true;
  std::set<std::string> exportedNames;
  int loads = 0;
  int releases = 0;
  /// "load" and "release", in the order they happened.
  std::vector<std::string> libraryEvents;
  std::vector<PortCall> portCalls;
  /// What status reads return, in turn; `status` once they run out.
  std::deque<std::int32_t> statusSequence;
  std::int32_t status = 0x87;
  /// When set, port accesses also go to this model of the hardware, and
  /// reads return what it answers.
  std::function<void(std::int32_t port, std::int32_t value)> hardwareWrite;
  std::function<std::int32_t(std::int32_t port)> hardwareRead;
  /// A call of an entry point the program must never call.
  int forbiddenCalls = 0;

  // The counter.
  std::int64_t frequency = 1000000000;
  std::int64_t counter = 1000;
  std::int64_t step = 1;
  /// The steps from each reading to the next, in turn; `step` once they run
  /// out.
  std::deque<std::int64_t> counterSteps;
  int counterReads = 0;

  /// Port writes only, in order, as (port, value).
  std::vector<PortCall> Writes() const;
  std::vector<std::int32_t> WrittenValues(std::int32_t port) const;
};

/// The fake's state; each test starts with a library exporting all thirteen
/// names.
Platform& State();

/// All thirteen names a port library is looked up by.
std::set<std::string> AllEntryNames();

}  // namespace fake
