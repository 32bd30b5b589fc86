// SPDX-License-Identifier: MIT

#pragma once

// Running the protocol decoder with sigrok-cli over a VCD capture of the
// cable, and writing such captures.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace testing_support {

/// One annotation of the decoder: the samples it spans and its text.
struct Annotation {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string text;
};

/// How sigrok-cli is told which capture channel is which decoder channel:
/// each named after the signal of the same name, or none named, so that
/// sigrok-cli hands the decoder the capture's channels in their order.
enum class ChannelMap { ByName, None };

/// The annotations of the decoder's `classes` (sigrok-cli's list, as
/// "write:read") in a VCD capture, in the order the decoder gives them: by
/// default the bus cycles, the chip commands and the warnings
/// ("write 0x05555 <- 0xAA", "identification exit (0xF0)"). A run of
/// sigrok-cli that fails, or writes anything on standard error, fails the
/// test. `inputFormat` is sigrok-cli's, with its options ("vcd:downsample=10").
std::vector<Annotation> DecodeCapture(const std::filesystem::path& vcd,
                                      const std::string& classes = "write:read:command:warning",
                                      const std::string& inputFormat = "vcd",
                                      ChannelMap map = ChannelMap::ByName);

/// sigrok-cli's run of the decoder on a VCD capture with no channel named:
/// sigrok-cli then gives the decoder the capture's channels in their order.
ProgramResult DecodeByPosition(const std::filesystem::path& vcd);

/// The annotations' texts.
std::vector<std::string> Texts(const std::vector<Annotation>& annotations);

/// A capture of the connector's pins as a logic analyzer records it, at
/// 1 ns a sample: every line starts at rest (data low, parallel mode and the
/// read-back line high, the write strobe low, chip access high), and each
/// step changes some pins together, in one sample.
class PinCapture {
 public:
  PinCapture();

  /// Sets `pin` (a signal name of the pin view, "pin2_d0") in the current step.
  void Set(const std::string& pin, int level);
  /// Drives the data pins 2 to 9 to `value` in the current step.
  void SetData(std::uint8_t value);
  /// Ends the current step; the next one comes `nanoseconds` later.
  void Next(std::int64_t nanoseconds = 100);

  std::string Vcd() const;

 private:
  std::map<std::string, int> levels;
  std::vector<std::pair<std::int64_t, std::map<std::string, int>>> steps;
  std::int64_t now = 0;
};

}  // namespace testing_support
