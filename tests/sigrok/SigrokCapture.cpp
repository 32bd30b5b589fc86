// SPDX-License-Identifier: MIT

#include "SigrokCapture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ProgramRunner.h"

namespace testing_support {

namespace {

/// The decoder's channels, named as the pin view of a VCD names its signals.
std::vector<std::string> DecoderChannels() {
  // The names must match the keys that SetData builds, since both the decoder's channel map and
  // the PinCapture levels come from this list. Bit 0 is on pin 2, so the loop gives pin2_d0 up to
  // pin9_d7.
  std::vector<std::string> channels;
  for (int bit = 0; bit < 8; ++bit) {
    channels.push_back("pin" + std::to_string(bit + 2) + "_d" + std::to_string(bit));
  }
  for (const char* pin :
       {"pin10_read_back", "pin14_parallel_mode", "pin17_write_strobe", "pin16_chip_access"}) {
    channels.emplace_back(pin);
  }
  return channels;
}

/// How sigrok-cli names the decoder's instance before each annotation.
constexpr char kDecoderName[] = "quorvin-1:";

/// The decoders' folder as `cmake --install` lays it out, so that what is
/// tested is what a user gets: installed once per test process, into a
/// prefix of its own.
std::string InstalledDecoders() {
  // Declared before `folder`, whose initializer uses it. Being static, both are set up on the
  // first call, and later calls return the same path without installing again.
  static const ScratchFolder prefix;
  static const std::string folder = [] {
    ProgramRun install(PortLibrary::NotLoaded());
    install.command = {QUORVIN_CMAKE, "--install", QUORVIN_BUILD_DIR, "--prefix",
                       prefix.Path().string()};
    const ProgramResult result = RunProgram(install);
    EXPECT_EQ(result.exitCode, 0) << result.standardOutput << result.standardError;
    return (prefix.Path() / QUORVIN_INSTALL_DECODER_DIR).string();
  }();
  return folder;
}

}  // namespace

std::vector<Annotation> DecodeCapture(const std::filesystem::path& vcd, const std::string& classes,
                                      const std::string& inputFormat, ChannelMap map) {
  std::string decoder = "quorvin";
  // Each channel adds a pair such as ":pin2_d0=pin2_d0", decoder channel first and capture signal
  // second. With ChannelMap::None the bare decoder name is passed.
  if (map == ChannelMap::ByName) {
    for (const std::string& channel : DecoderChannels()) {
      decoder += ":" + channel + "=" + channel;
    }
  }
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {QUORVIN_SIGROK_CLI, "--input-format", inputFormat, "--input-file", vcd.string(),
                 "--protocol-decoders", decoder,
                 // Each annotation with the samples it spans.
                 "--protocol-decoder-annotations", "quorvin=" + classes,
                 "--protocol-decoder-samplenum"};
  // Python is kept from writing bytecode files beside the installed decoders.
  run.environment = {{"SIGROKDECODE_DIR", InstalledDecoders()}, {"PYTHONDONTWRITEBYTECODE", "1"}};
  const ProgramResult result = RunProgram(run);
  // A decoder that raises is reported on standard error, not in the exit code.
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardError, "");

  std::vector<Annotation> annotations;
  std::istringstream lines(result.standardOutput);
  for (std::string line; std::getline(lines, line);) {
    // "15056560-15061199 quorvin-1: write 0x05555 <- 0xAA"
    Annotation annotation;
    char dash = 0;
    std::string decoderName;
    std::istringstream fields(line);
    // For "15056560-15061199 quorvin-1: write ...", the first number stops at the dash, the dash
    // goes into its own char, and the name is read up to the space.
    fields >> annotation.start >> dash >> annotation.end >> decoderName;
    // The get() comes last, so it runs only on a well-formed prefix. It takes the single space,
    // and the text then starts at its first letter.
    if (!fields || dash != '-' || decoderName != kDecoderName || fields.get() != ' ') {
      ADD_FAILURE() << "not an annotation of the decoder: " << line;
      continue;
    }
    std::getline(fields, annotation.text);
    annotations.push_back(annotation);
  }
  return annotations;
}

// Nothing is checked here: the caller gets the exit code and both streams, because a complaint
// from the decoder may be what it tests.
ProgramResult DecodeByPosition(const std::filesystem::path& vcd) {
  ProgramRun run(PortLibrary::NotLoaded());
  run.command = {QUORVIN_SIGROK_CLI, "--input-format", "vcd", "--input-file", vcd.string(),
                 "--protocol-decoders", "quorvin"};
  run.environment = {{"SIGROKDECODE_DIR", InstalledDecoders()}, {"PYTHONDONTWRITEBYTECODE", "1"}};
  return RunProgram(run);
}

std::vector<std::string> Texts(const std::vector<Annotation>& annotations) {
  std::vector<std::string> texts;
  for (const Annotation& annotation : annotations) {
    texts.push_back(annotation.text);
  }
  return texts;
}

// The write strobe keeps the 0 of the loop. The step pushed at time 0 means `steps` is never
// empty, which Set and Next rely on when they call back().
PinCapture::PinCapture() {
  for (const std::string& channel : DecoderChannels()) {
    levels[channel] = 0;
  }
  levels["pin10_read_back"] = 1;
  levels["pin14_parallel_mode"] = 1;
  levels["pin16_chip_access"] = 1;
  steps.push_back({0, levels});
}

void PinCapture::Set(const std::string& pin, int level) {
  // An unknown name would otherwise be inserted by operator[] and have no code in Vcd. The
  // assertion leaves only this method; the calling test goes on.
  ASSERT_EQ(levels.count(pin), 1U) << pin;
  steps.back().second[pin] = level;
}

void PinCapture::SetData(std::uint8_t value) {
  for (int bit = 0; bit < 8; ++bit) {
    Set("pin" + std::to_string(bit + 2) + "_d" + std::to_string(bit), (value >> bit) & 1);
  }
}

void PinCapture::Next(std::int64_t nanoseconds) {
  now += nanoseconds;
  // The new step starts as a copy of the last one, so pins hold their levels until Set changes
  // them.
  steps.push_back({now, steps.back().second});
}

std::string PinCapture::Vcd() const {
  std::ostringstream vcd;
  vcd << "$timescale 1 ns $end\n$scope module cable $end\n";
  std::map<std::string, char> codes;
  char code = '!';
  // `levels` serves here only for its names, as Set changes the steps. The map is sorted, so
  // pin10_read_back comes first and gets '!'.
  for (const auto& [pin, level] : levels) {
    codes[pin] = code;
    vcd << "$var wire 1 " << code++ << " " << pin << " $end\n";
  }
  vcd << "$upscope $end\n$enddefinitions $end\n";
  const std::map<std::string, int>* shown = nullptr;
  for (const auto& [time, pins] : steps) {
    std::ostringstream changes;
    for (const auto& [pin, level] : pins) {
      // The first step writes every pin, giving each a starting value; later steps write only what
      // differs from the step before.
      if (shown == nullptr || shown->at(pin) != level) {
        changes << level << codes.at(pin) << "\n";
      }
    }
    // A step without changes needs no time mark, because times are absolute and the next mark
    // still lands correctly.
    if (!changes.str().empty() || shown == nullptr) {
      vcd << "#" << time << "\n" << changes.str();
    }
    shown = &pins;
  }
  // The last step lasts one sample.
  vcd << "#" << now + 1 << "\n";
  return vcd.str();
}

}  // namespace testing_support
