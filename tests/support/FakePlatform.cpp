// SPDX-License-Identifier: MIT

#include "FakePlatform.h"

#include <gtest/gtest.h>

#include "driver/PortLibrary.h"
#include "platform/Counter.h"
#include "platform/DynamicLibrary.h"
#include "platform/Pause.h"
#include "portio/PortIoAbi.h"

namespace fake {

namespace {

// Implements the platform functions on one global state, so that a driver under test loads a
// library, calls its ports and reads a counter without hardware. LoadLibraryByName hands out a
// token, and FindEntryPoint answers for that token with functions that log each port access and
// pass it to a hardware model where a test has set one. A gtest listener resets the state around
// each test. Nothing here locks, so one thread at a time may use it.
Platform state;
// Only the address is used, as a non-null handle that no other library can have.
int libraryToken = 0;

void PORTIO_CALL RecordingPortOut(std::int32_t port, std::int32_t value) {
  state.portCalls.push_back(Out(port, value));
  if (state.hardwareWrite) {
    state.hardwareWrite(port, value);
  }
}

std::int32_t PORTIO_CALL RecordingPortIn(std::int32_t port) {
  std::int32_t value = state.status;
  if (!state.statusSequence.empty()) {
    value = state.statusSequence.front();
    state.statusSequence.pop_front();
  }
  // The model's answer wins over a scripted status, which has already been taken off the queue by
  // then.
  if (state.hardwareRead) {
    value = state.hardwareRead(port);
  }
  state.portCalls.push_back(In(port, value));
  return value;
}

void ForbiddenEntryPoint() { ++state.forbiddenCalls; }

}  // namespace

PortCall Out(std::int32_t port, std::int32_t value) { return PortCall{true, port, value}; }
PortCall In(std::int32_t port, std::int32_t value) { return PortCall{false, port, value}; }

std::vector<PortCall> Platform::Writes() const {
  std::vector<PortCall> writes;
  for (const PortCall& call : portCalls) {
    if (call.isWrite) {
      writes.push_back(call);
    }
  }
  return writes;
}

std::vector<std::int32_t> Platform::WrittenValues(std::int32_t port) const {
  std::vector<std::int32_t> values;
  for (const PortCall& call : portCalls) {
    if (call.isWrite && call.port == port) {
      values.push_back(call.value);
    }
  }
  return values;
}

std::set<std::string> AllEntryNames() {
  std::set<std::string> names;
  for (const PortEntryName& row : kPortEntryNames) {
    names.insert(row.name);
  }
  return names;
}

Platform& State() { return state; }

namespace {

void Reset() {
  // A fresh Platform also drops the hardware callbacks, which may refer to objects of the finished
  // test. Its name set starts empty, so without the next line every lookup would fail.
  state = Platform{};
  state.exportedNames = AllEntryNames();
}

// No test sees what an earlier one left, and none keeps a hardware model
// past its own end.
class ResetAroundEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Reset(); }
  void OnTestEnd(const ::testing::TestInfo&) override { Reset(); }
};

// Runs during static initialization, before main starts the tests; gtest takes ownership of the
// listener.
[[maybe_unused]] const bool kResetRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest);
  return true;
}();

}  // namespace

}  // namespace fake

namespace platform {

LibraryHandle LoadLibraryByName(const char* name) {
  if (!fake::state.libraryLoads || std::string(name) != "io") {
    return nullptr;
  }
  ++fake::state.loads;
  fake::state.libraryEvents.push_back("load");
  return &fake::libraryToken;
}

EntryPoint FindEntryPoint(LibraryHandle library, const char* name) {
  if (library != &fake::libraryToken || fake::state.exportedNames.count(name) == 0) {
    return nullptr;
  }
  const std::string entry = name;
  if (entry == PortEntryNameOf(PortEntry::PortOut)) {
    // The cast erases the signature, so a caller must cast back to the PortOut type before
    // calling.
    return reinterpret_cast<EntryPoint>(&fake::RecordingPortOut);
  }
  if (entry == PortEntryNameOf(PortEntry::PortIn)) {
    return reinterpret_cast<EntryPoint>(&fake::RecordingPortIn);
  }
  return &fake::ForbiddenEntryPoint;
}

void ReleaseLibrary(LibraryHandle library) {
  if (library == &fake::libraryToken) {
    ++fake::state.releases;
    fake::state.libraryEvents.push_back("release");
  }
}

std::int64_t CounterFrequency() { return fake::state.frequency; }

std::int64_t ReadCounter() {
  ++fake::state.counterReads;
  // The reading is taken before the step is added: from 1000 with counterSteps 5 and 7 and a step
  // of 1, the readings are 1000, 1005, 1012, 1013.
  const std::int64_t reading = fake::state.counter;
  std::int64_t step = fake::state.step;
  if (!fake::state.counterSteps.empty()) {
    step = fake::state.counterSteps.front();
    fake::state.counterSteps.pop_front();
  }
  fake::state.counter += step;
  return reading;
}

std::string Pause() { return {}; }

}  // namespace platform
