// SPDX-License-Identifier: MIT

#include "InProcessRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "FakePlatform.h"
#include "RecordingConsole.h"
#include "app/TestRun.h"
#include "driver/Quorvin.h"
#include "portio/sim/SimulatedFlash.h"
#include "portio/sim/SimulatedProgrammer.h"

namespace testing_support {

namespace {

using Traffic = std::vector<trace::PortAccess>;

/// A console that notes how far the traffic had come at each write.
class TrafficTimedConsole : public RecordingConsole {
 public:
  // Both arguments are kept by reference or pointer and must outlive the console; writes may be
  // null.
  TrafficTimedConsole(const Traffic& traffic, ConsoleWrites* writes)
      : madeSoFar(traffic), noted(writes) {}
  void Write(const std::string& text) override {
    RecordingConsole::Write(text);
    if (noted != nullptr) {
      // The size is also the index of the first access after this text.
      noted->emplace_back(text, madeSoFar.size());
    }
  }

 private:
  const Traffic& madeSoFar;
  ConsoleWrites* noted;
};

}  // namespace

Traffic CompleteRunTraffic(ConsoleWrites* writes) {
  sim::SimulatedFlash flash(0xDA, 0x45);
  sim::SimulatedProgrammer programmer(flash, std::nullopt);
  Traffic traffic;
  const auto record = [&traffic](bool isWrite, std::int32_t port, std::int32_t value) {
    trace::PortAccess access;
    // Reads the field directly, because ReadCounter would advance the clock and change the run's
    // timing.
    access.nanoseconds = fake::State().counter;
    access.isWrite = isWrite;
    access.port = static_cast<std::uint16_t>(port);
    access.value = static_cast<std::uint8_t>(value);
    access.line = traffic.size() + 1;
    traffic.push_back(access);
  };
  fake::Platform& fake = fake::State();
  // At the default frequency of 1000000000, each counter reading moves time on by 100 nanoseconds.
  fake.step = 100;
  fake.hardwareWrite = [&](std::int32_t port, std::int32_t value) {
    record(true, port, value);
    programmer.Write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
  };
  fake.hardwareRead = [&](std::int32_t port) {
    // A read is recorded after the programmer answers, since its value is not known earlier; a
    // write is recorded first.
    const auto value = static_cast<std::int32_t>(programmer.Read(static_cast<std::uint16_t>(port)));
    record(false, port, value);
    return value;
  };
  // The tool never destroys its driver; this one goes only once the run is
  // recorded.
  const auto driver = std::make_unique<Quorvin>(kBasePort);
  TrafficTimedConsole console(traffic, writes);
  // A failed expectation does not stop the function, so the traffic is still returned.
  EXPECT_EQ(RunTest(driver.get(), console), 0);
  // Both callbacks refer to locals of this function, so they must be gone before it returns. The
  // driver is destroyed after this, and its port accesses would no longer reach the recording.
  fake.hardwareWrite = nullptr;
  fake.hardwareRead = nullptr;
  return traffic;
}

}  // namespace testing_support
