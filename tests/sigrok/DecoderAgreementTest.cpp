// SPDX-License-Identifier: MIT
//
// The protocol decoder and quorvin-trace agree on a complete simulated run:
// the connector's pins in the run's trace, written as a VCD and decoded by
// sigrok as a logic analyzer's capture would be, give the bus cycles and chip
// commands that `quorvin-trace decode` reads in the trace itself, at the
// trace's 1 ns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SigrokCapture.h"
#include "StagedProgram.h"
#include "TraceTool.h"
#include "trace/TraceReader.h"
#include "trace/VcdWriter.h"

namespace {

using testing_support::Annotation;
using testing_support::DecodeCapture;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::RunTraceTool;
using testing_support::SplitLines;
using testing_support::StagedProgram;

struct Decoded {
  std::vector<std::string> cycles;
  /// Each command with the cycles it is made of, by their place in `cycles`:
  /// "identification exit (0xF0): cycles 0 to 2".
  std::vector<std::string> commands;
};

bool IsCycle(const std::string& text) {
  return text.rfind("write 0x", 0) == 0 || text.rfind("read 0x", 0) == 0;
}

std::string CommandOf(const std::string& text, std::size_t first, std::size_t last) {
  return text + ": cycles " + std::to_string(first) + " to " + std::to_string(last);
}

// "    15056.310 us  line     13    write 0x05555 <- 0xAA": a command's cycles
// are indented under it; a cycle of no command stands at the left, as do the
// waits.
Decoded FromTraceDecoder(const std::string& output) {
  Decoded decoded;
  std::string header;
  std::size_t headerCycles = 0;
  const auto endCommand = [&] {
    if (headerCycles > 0) {
      decoded.commands.push_back(
          CommandOf(header, decoded.cycles.size() - headerCycles, decoded.cycles.size() - 1));
    }
    headerCycles = 0;
  };
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::size_t at = line.find(" us  line ");
    if (at == std::string::npos) {
      ADD_FAILURE() << "not a line of the decoded trace: " << line;
      continue;
    }
    // Past the line number, two spaces, and two more for each level of nesting.
    at += 10;
    while (at < line.size() && line[at] == ' ') {
      ++at;
    }
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
      ++at;
    }
    const std::size_t textAt = line.find_first_not_of(' ', at);
    if (textAt == std::string::npos) {
      ADD_FAILURE() << "a line of the decoded trace without text: " << line;
      continue;
    }
    const bool nested = textAt - at > 2;
    std::string text = line.substr(textAt);
    // "cycle 7: write 0x05555 <- 0xAA": the cycle's number is decode's own.
    if (text.rfind("cycle ", 0) == 0 && text.find(": ") != std::string::npos) {
      text = text.substr(text.find(": ") + 2);
    }
    // A wait stands at the left even where it falls within a command (the
    // scheduler took the processor between two accesses): it ends none.
    if (text.rfind("wait ", 0) == 0) {
      continue;
    }
    if (!nested) {
      endCommand();
      header = text;
    }
    if (IsCycle(text)) {
      decoded.cycles.push_back(text);
      headerCycles += nested ? 1 : 0;
    }
  }
  endCommand();
  return decoded;
}

Decoded FromCapture(const std::vector<Annotation>& annotations) {
  Decoded decoded;
  std::vector<const Annotation*> cycles;
  for (const Annotation& annotation : annotations) {
    if (IsCycle(annotation.text)) {
      decoded.cycles.push_back(annotation.text);
      cycles.push_back(&annotation);
    }
  }
  // A command spans its cycles, from the start of the first to the end of the
  // last.
  for (const Annotation& annotation : annotations) {
    if (IsCycle(annotation.text)) {
      continue;
    }
    std::size_t first = cycles.size();
    std::size_t last = cycles.size();
    for (std::size_t i = 0; i < cycles.size(); ++i) {
      if (cycles[i]->start == annotation.start && first == cycles.size()) {
        first = i;
      }
      if (cycles[i]->end == annotation.end) {
        last = i;
      }
    }
    decoded.commands.push_back(CommandOf(annotation.text, first, last));
  }
  return decoded;
}

/// Each write and read cycle that decode finds, with the samples of the pin
/// capture it spans: from its first address clock edge, its fourth access
/// (the three before it move no line: parallel mode already clear, the top
/// address bit 0, the clock already low), to its last access, the one before
/// the next cycle: "write 0x05555 <- 0xAA: 15146793..15180580".
std::vector<std::string> DecodedSpans(const std::string& decoded, const std::string& trace) {
  const trace::TraceReading reading = trace::ParseTrace(trace);
  EXPECT_TRUE(reading.Ok()) << reading.error;
  const std::vector<std::int64_t> shown = trace::ShownTimes(reading.accesses);
  const std::regex cycle(R"( *\d+\.\d{3} us  line +(\d+)  +cycle \d+: (.*))");
  std::vector<std::pair<std::size_t, std::string>> cycles;
  for (const std::string& line : SplitLines(decoded)) {
    std::smatch match;
    if (std::regex_match(line, match, cycle)) {
      cycles.emplace_back(std::stoul(match[1]), match[2]);
    }
  }
  std::vector<std::string> spans;
  for (std::size_t i = 0; i + 1 < cycles.size(); ++i) {
    if (IsCycle(cycles[i].second)) {
      // Trace line n is access n - 1.
      spans.push_back(cycles[i].second + ": " + std::to_string(shown[cycles[i].first + 2]) + ".." +
                      std::to_string(shown[cycles[i + 1].first - 2]));
    }
  }
  return spans;
}

/// The same of the decoder's cycle annotations.
std::vector<std::string> CaptureSpans(const std::vector<Annotation>& annotations) {
  std::vector<std::string> spans;
  for (const Annotation& annotation : annotations) {
    if (IsCycle(annotation.text)) {
      spans.push_back(annotation.text + ": " + std::to_string(annotation.start) + ".." +
                      std::to_string(annotation.end));
    }
  }
  return spans;
}

/// `lines` with every gap longer than 100 us cut to that: the cycles stay
/// what they are, and sigrok reads a tenth of a millisecond per wait instead
/// of twenty.
std::string Shortened(const std::vector<std::string>& lines) {
  std::string text;
  std::int64_t shown = 1000;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      const std::int64_t gap = std::stoll(lines[i]) - std::stoll(lines[i - 1]);
      shown += std::max<std::int64_t>(0, std::min<std::int64_t>(gap, 100000));
    }
    text += std::to_string(shown) + lines[i].substr(lines[i].find(' ')) + "\n";
  }
  return text;
}

// Every access of the complete run in its order, each gap within and between
// its cycles as the run made it, but those longer than 0.1 ms (the bring-up's
// and the command waits, and a scheduler's pause on a loaded machine) cut to
// 0.1 ms: sigrok reads some 3 ms at 1 ns a sample instead of 138. No line
// moves in such a gap, and the decoder measures no time but the write
// strobe's 1 us, so the cut changes only how many samples it waits through.
// decode finds the same cycles and commands in the cut run as in the run.
TEST(DecoderAgreement, SigrokFindsInTheCompleteRunsPinsWhatTheTraceDecoderFinds) {
  const StagedProgram program(QUORVIN_SIM_LIBRARY);
  const ProgramResult run = program.Run();
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::string runTrace = program.TracePath().string();
  const ProgramResult decodedRun = RunTraceTool({"decode", runTrace});
  ASSERT_EQ(decodedRun.exitCode, 0) << decodedRun.standardError;
  const std::string trace =
      program.Folder()
          .Write("cut.trace", Shortened(SplitLines(testing_support::ReadFile(runTrace))))
          .string();
  const std::string vcd = (program.Folder().Path() / "pins.vcd").string();
  const ProgramResult written = RunTraceTool({"vcd", "--pins", trace, "-o", vcd});
  ASSERT_EQ(written.exitCode, 0) << written.standardError;
  const ProgramResult decodedTrace = RunTraceTool({"decode", trace});
  ASSERT_EQ(decodedTrace.exitCode, 0) << decodedTrace.standardError;

  const Decoded expected = FromTraceDecoder(decodedTrace.standardOutput);
  // The three probes' 22 writes and 6 reads: what is compared is the run.
  ASSERT_EQ(expected.cycles.size(), 28U) << decodedTrace.standardOutput;
  const Decoded uncut = FromTraceDecoder(decodedRun.standardOutput);
  EXPECT_EQ(expected.cycles, uncut.cycles);
  EXPECT_EQ(expected.commands, uncut.commands);
  const std::vector<Annotation> annotations = DecodeCapture(vcd);
  const Decoded decoded = FromCapture(annotations);
  EXPECT_EQ(decoded.cycles, expected.cycles);
  EXPECT_EQ(decoded.commands, expected.commands);
  // Each cycle ends at the same access: a write with parallel mode cleared, a
  // read with the fall of its last read clock pulse.
  EXPECT_EQ(CaptureSpans(annotations),
            DecodedSpans(decodedTrace.standardOutput, testing_support::ReadFile(trace)));
}

/// The trace line where each cycle begins, by decode's numbers ("cycle 8:").
std::map<int, std::size_t> CycleStarts(const std::string& decoded) {
  std::map<int, std::size_t> starts;
  const std::regex cycle(R"( *\d+\.\d{3} us  line +(\d+)  +cycle (\d+): .*)");
  for (const std::string& line : SplitLines(decoded)) {
    std::smatch match;
    if (std::regex_match(line, match, cycle)) {
      starts[std::stoi(match[2])] = std::stoul(match[1]);
    }
  }
  return starts;
}

struct Malformed {
  const char* name;
  /// The run's trace lines, changed; `start` gives the first trace line of
  /// each cycle (from 1).
  std::vector<std::string> (*change)(std::vector<std::string> lines,
                                     const std::map<int, std::size_t>& start);
  /// What the decoder warns of it; nullptr for a cycle it drops without a
  /// warning.
  const char* warning;
  /// How many of the probes' 28 cycles stay cycles.
  std::size_t cycles = 27;
};

using Lines_ = std::vector<std::string>;
using Starts = std::map<int, std::size_t>;

// Cycle 8 is the write of 0x55 to 0x2AAA: its first line clears parallel
// mode, then come three writes for each address bit, each ending with the
// address clock high.
Lines_ OneMoreAddressClock(Lines_ lines, const Starts& start) {
  const auto bit = lines.begin() + static_cast<std::ptrdiff_t>(start.at(8));
  const Lines_ again(bit, bit + 3);
  lines.insert(bit + 3, again.begin(), again.end());
  return lines;
}

// Cycle 9, the command byte 0xF0 after the unlock pair: the pair stands as
// an unlock alone.
Lines_ OneAddressClockLess(Lines_ lines, const Starts& start) {
  const auto second = lines.begin() + static_cast<std::ptrdiff_t>(start.at(9)) + 3;
  lines.erase(second, second + 3);
  return lines;
}

Lines_ NoWriteStrobe(Lines_ lines, const Starts& start) {
  for (std::size_t i = start.at(8); i < start.at(9); ++i) {
    if (lines[i].size() > 2 && lines[i].compare(lines[i].size() - 2, 2, "0F") == 0) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      return lines;
    }
  }
  ADD_FAILURE() << "no strobe in cycle 8";
  return lines;
}

// Cycle 13 is the first read: its last sample is a status read and one
// pulse of the read clock.
Lines_ ReadBackOneSampleShort(Lines_ lines, const Starts& start) {
  std::size_t last = start.at(13);
  for (std::size_t i = start.at(13); i < start.at(14); ++i) {
    if (lines[i].find(" in 0379 ") != std::string::npos) {
      last = i;
    }
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(last),
              lines.begin() + static_cast<std::ptrdiff_t>(last) + 3);
  return lines;
}

// The first read's address shift left out: its first line stays, then comes
// the read-back's load pulse (the address data bit raised for it).
Lines_ ReadBackWithoutItsAddress(Lines_ lines, const Starts& start) {
  const std::size_t first = start.at(13);
  std::size_t load = first;
  while (load < start.at(14) && lines[load].find(" in 0379 ") == std::string::npos) {
    ++load;
  }
  // The load pulse is the four data writes before the first sample.
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
              lines.begin() + static_cast<std::ptrdiff_t>(load) - 5);
  return lines;
}

// The write strobe pulsed with parallel mode off, in the middle of cycle 8's
// address shift: it writes nothing, and the shift and its cycle stay whole.
Lines_ AStrobePulseWithinAShift(Lines_ lines, const Starts& start) {
  const auto within = lines.begin() + static_cast<std::ptrdiff_t>(start.at(8)) + 30;
  const std::string time = within->substr(0, within->find(' '));
  lines.insert(within, {time + " out 037A 0D", time + " out 037A 05"});
  return lines;
}

const Malformed kMalformed[] = {
    {"a 25-bit shift", OneMoreAddressClock, "byte 0x55 strobed after a 25-bit address shift"},
    {"a 23-bit shift", OneAddressClockLess, "byte 0xF0 strobed after a 23-bit address shift"},
    {"no strobe", NoWriteStrobe, nullptr},
    {"a read-back one sample short", ReadBackOneSampleShort,
     "read-back ended after 7 of 8 samples"},
    {"a read-back without its address", ReadBackWithoutItsAddress,
     "read-back without an address shift before it"},
    {"a strobe pulse within a shift", AStrobePulseWithinAShift, nullptr, 28},
};

// Each kind of malformed cycle in the run, one at a time: decode and the
// decoder leave out the same cycle, and no command spans the place; and a
// strobe pulse that leaves every cycle whole to both.
TEST(DecoderAgreement, BothLeaveOutTheSameMalformedCyclesAndCommands) {
  const StagedProgram program(QUORVIN_SIM_LIBRARY);
  ASSERT_EQ(program.Run().exitCode, 0);
  const std::string runTrace = program.TracePath().string();
  const Lines_ run = SplitLines(testing_support::ReadFile(runTrace));
  const ProgramResult decodedRun = RunTraceTool({"decode", runTrace});
  ASSERT_EQ(decodedRun.exitCode, 0);
  const Starts starts = CycleStarts(decodedRun.standardOutput);
  ASSERT_GE(starts.size(), 14U);

  for (const Malformed& kind : kMalformed) {
    SCOPED_TRACE(kind.name);
    const std::string trace =
        program.Folder().Write("malformed.trace", Shortened(kind.change(run, starts))).string();
    const std::string vcd = (program.Folder().Path() / "malformed.vcd").string();
    ASSERT_EQ(RunTraceTool({"vcd", "--pins", trace, "-o", vcd}).exitCode, 0);
    const ProgramResult decodedTrace = RunTraceTool({"decode", trace});
    ASSERT_EQ(decodedTrace.exitCode, 0) << decodedTrace.standardError;
    const Decoded expected = FromTraceDecoder(decodedTrace.standardOutput);
    // One cycle of the probes' 28 is no cycle any more, or all stay.
    EXPECT_EQ(expected.cycles.size(), kind.cycles) << decodedTrace.standardOutput;
    const Decoded decoded = FromCapture(DecodeCapture(vcd, "write:read:command"));
    EXPECT_EQ(decoded.cycles, expected.cycles);
    EXPECT_EQ(decoded.commands, expected.commands);
    const std::vector<std::string> warnings = Texts(DecodeCapture(vcd, "warning"));
    if (kind.warning == nullptr) {
      EXPECT_EQ(warnings, std::vector<std::string>{});
    } else {
      ASSERT_EQ(warnings.size(), 1U);
      EXPECT_EQ(warnings[0].rfind(kind.warning, 0), 0U) << warnings[0];
    }
  }
}

/// Each annotation with the samples it spans: "15146793-15180580 write ...".
std::vector<std::string> Spanned(const std::vector<Annotation>& annotations) {
  std::vector<std::string> texts;
  for (const Annotation& annotation : annotations) {
    texts.push_back(std::to_string(annotation.start) + "-" + std::to_string(annotation.end) + " " +
                    annotation.text);
  }
  return texts;
}

// sigrok-cli gives the decoder the capture's channels in their order unless
// each is named. The pin view declares its signals in the decoder's channel
// order, so the plain command decodes it as the mapped one does: every
// annotation, on every row, over the same samples.
TEST(DecoderAgreement, ThePinViewDecodesWithoutAChannelMapAsWithOne) {
  const StagedProgram program(QUORVIN_SIM_LIBRARY);
  ASSERT_EQ(program.Run().exitCode, 0);
  const std::string trace =
      program.Folder()
          .Write("short.trace",
                 Shortened(SplitLines(testing_support::ReadFile(program.TracePath().string()))))
          .string();
  const std::string vcd = (program.Folder().Path() / "pins.vcd").string();
  ASSERT_EQ(RunTraceTool({"vcd", "--pins", trace, "-o", vcd}).exitCode, 0);
  const char* const classes =
      "address-bit:sample:load:strobe:shift:read-back:parallel:write:read:command:access:warning";
  const std::vector<std::string> mapped = Spanned(DecodeCapture(vcd, classes));
  // The probes' 28 cycles are among them, and no warning.
  EXPECT_EQ(std::count_if(mapped.begin(), mapped.end(),
                          [](const std::string& text) {
                            return IsCycle(text.substr(text.find(' ') + 1));
                          }),
            28);
  EXPECT_EQ(Spanned(DecodeCapture(vcd, classes, "vcd", testing_support::ChannelMap::None)),
            mapped);
}

// sigrok-cli's downsample=10 reads the 1 ns dump at 10 ns a sample: where no
// two accesses are closer than that, every edge keeps its own sample and the
// decoder finds the same cycles and commands, from a tenth of the samples.
TEST(DecoderAgreement, ADumpDownsampledToTenNanosecondsDecodesAlike) {
  const StagedProgram program(QUORVIN_SIM_LIBRARY);
  ASSERT_EQ(program.Run().exitCode, 0);
  const Lines_ run = SplitLines(testing_support::ReadFile(program.TracePath().string()));
  std::int64_t closest = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 1; i < run.size(); ++i) {
    closest = std::min<std::int64_t>(closest, std::stoll(run[i]) - std::stoll(run[i - 1]));
  }
  if (closest < 20) {
    GTEST_SKIP() << "accesses " << closest << " ns apart on this machine: too close for 10 ns";
  }
  const std::string trace = program.Folder().Write("short.trace", Shortened(run)).string();
  const std::string vcd = (program.Folder().Path() / "pins.vcd").string();
  ASSERT_EQ(RunTraceTool({"vcd", "--pins", trace, "-o", vcd}).exitCode, 0);
  const char* const classes = "write:read:command:warning:access";
  const std::vector<std::string> full = Texts(DecodeCapture(vcd, classes));
  // The cycles, the commands, and chip access of the bring-up and of the
  // probes.
  EXPECT_EQ(full.size(), 28U + 6U + 2U);
  EXPECT_EQ(Texts(DecodeCapture(vcd, classes, "vcd:downsample=10")), full);

  // The run's last edge, chip access dropping, falls anywhere within a
  // 10 ns sample: the dump goes on long enough after it that the last
  // sample still sees it.
  for (std::int64_t within = 0; within < 10; ++within) {
    SCOPED_TRACE("the last access " + std::to_string(within) + " ns into a sample");
    Lines_ moved = SplitLines(Shortened(run));
    const std::int64_t last = std::stoll(moved[moved.size() - 2]) / 10 * 10 + 10000 + within;
    moved.back() = std::to_string(last) + moved.back().substr(moved.back().find(' '));
    std::string text;
    for (const std::string& line : moved) {
      text += line + "\n";
    }
    const std::string movedTrace = program.Folder().Write("moved.trace", text).string();
    const std::string movedVcd = (program.Folder().Path() / "moved.vcd").string();
    ASSERT_EQ(RunTraceTool({"vcd", "--pins", movedTrace, "-o", movedVcd}).exitCode, 0);
    EXPECT_EQ(DecodeCapture(movedVcd, "access", "vcd:downsample=10").size(), 2U);
  }
}

}  // namespace
