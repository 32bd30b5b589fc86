// The protocol decoder and quorvin-trace agree on a complete simulated run:
// the connector's pins in the run's trace, written as a VCD and decoded by
// sigrok as a logic analyzer's capture would be, give the bus cycles and chip
// commands that `quorvin-trace decode` reads in the trace itself. The whole
// run is decoded, at the trace's 1 ns.

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SigrokCapture.h"
#include "StagedProgram.h"

namespace {

using testing_support::Annotation;
using testing_support::DecodeCapture;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::RunProgram;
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

ProgramResult RunTraceTool(std::vector<std::string> arguments) {
  ProgramRun run;
  run.command = {QUORVIN_TRACE_TOOL};
  run.command.insert(run.command.end(), arguments.begin(), arguments.end());
  return RunProgram(run);
}

TEST(DecoderAgreement, SigrokFindsInTheCompleteRunsPinsWhatTheTraceDecoderFinds) {
  const StagedProgram program(QUORVIN_SIM_LIBRARY);
  const ProgramResult run = program.Run();
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::string trace = program.TracePath().string();
  const std::string vcd = (program.Folder().Path() / "pins.vcd").string();
  const ProgramResult written = RunTraceTool({"vcd", "--pins", trace, "-o", vcd});
  ASSERT_EQ(written.exitCode, 0) << written.standardError;
  const ProgramResult decodedTrace = RunTraceTool({"decode", trace});
  ASSERT_EQ(decodedTrace.exitCode, 0) << decodedTrace.standardError;

  const Decoded expected = FromTraceDecoder(decodedTrace.standardOutput);
  // The three probes' 22 writes and 6 reads: what is compared is the run.
  ASSERT_EQ(expected.cycles.size(), 28U) << decodedTrace.standardOutput;
  const Decoded decoded = FromCapture(DecodeCapture(vcd));
  EXPECT_EQ(decoded.cycles, expected.cycles);
  EXPECT_EQ(decoded.commands, expected.commands);
}

}  // namespace
