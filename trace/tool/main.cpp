// SPDX-License-Identifier: MIT
//
// quorvin-trace: reads a port trace of the programmer and decodes it, checks
// it against the tool's complete run, or writes it as a waveform.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <new>
#include <string>

#include "DecimalOption.h"
#include "ExitCodes.h"
#include "OutputFile.h"
#include "SpanOption.h"
#include "TextCommands.h"
#include "TraceInput.h"
#include "WaveformCommands.h"
#include "platform/StandardStreams.h"
#include "text/Escaped.h"
#include "trace/RunCheck.h"
#include "trace/TraceReader.h"

namespace {

/// An allowance beyond the longest wait of the run (20 ms) already passes
/// every wait; one second is far past any that makes sense.
constexpr std::int64_t kLargestAllowance = 1000000000;
/// No trace has more lines, or more bus cycles, than this.
constexpr auto kLargestCount = static_cast<std::int64_t>(trace::kMostTraceLines);

/// A fault CLI11 finds, said as the tool says its own: one line after the
/// tool's name, a byte that would break the line escaped as in a path.
std::string OneLineFault(const CLI::App*, const CLI::Error& error) {
  return "quorvin-trace: " + text::ShownName(error.what()) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // A trace and what is made of it are bytes, as in their files.
  platform::UseBinaryStandardStreams();
  // Its usage lines name the tool as its manual page does, not the path it
  // was started by.
  CLI::App app{"Reads a port trace of the Quorvin programmer (QUORVIN_TRACE) and shows it",
               "quorvin-trace"};
  app.failure_message(OneLineFault);
  app.require_subcommand(1);
  app.set_version_flag("--version", "quorvin-trace " QUORVIN_VERSION);

  std::string tracePath;
  std::string outputPath = "-";
  const char* traceHelp = "the trace file (- for standard input)";
  // The kinds of value, as the manual page names them.
  const char* kTrace = "";
  const char* kFile = "FILE";
  const char* kNanoseconds = "NS";

  CLI::App* decode = app.add_subcommand(
      "decode", "Shows the trace as chip commands, bus cycles and waits, one line each");
  decode->add_option("TRACE", tracePath, traceHelp)->type_name(kTrace)->required();
  trace::DecodeOptions decodeOptions;
  decode->add_flag("--operations", decodeOptions.operations,
                   "also the programmer's operations under each cycle");
  decode->add_flag("--accesses", decodeOptions.accesses,
                   "also the operations and the port accesses under each cycle");

  CLI::App* check = app.add_subcommand(
      "check",
      "Compares the trace with the complete run of quorvin-probe; exit 0 when it matches, 1 "
      "when not (the first difference is shown), 2 when the trace cannot be read");
  check->add_option("TRACE", tracePath, traceHelp)->type_name(kTrace)->required();
  std::int64_t allowance = trace::kWaitAllowanceNanoseconds;
  AddDecimalOption(
      *check, "--allowance", allowance, 0, kLargestAllowance, kNanoseconds,
      "how many ns short of its length a wait may show, 0 to " + std::to_string(kLargestAllowance))
      ->default_str(std::to_string(allowance));

  CLI::App* vcd = app.add_subcommand(
      "vcd", "Writes the trace as a Value Change Dump (1 ns timescale) for GTKWave or PulseView");
  vcd->add_option("TRACE", tracePath, traceHelp)->type_name(kTrace)->required();
  vcd->add_option("-o,--output", outputPath, "the VCD file to write (default: standard output)")
      ->type_name(kFile);
  bool pins = false;
  vcd->add_flag("--pins", pins,
                "the levels on the 25-pin connector, as a logic analyzer on the cable sees "
                "them, instead of the register bits");
  std::string savePath;
  vcd->add_option("--gtkw", savePath,
                  "also a GTKWave save file that opens the VCD with its signals grouped in "
                  "wiring order, on the first write cycle (gtkwave OUT.vcd OUT.gtkw)")
      ->type_name(kFile);

  CLI::App* wavejson = app.add_subcommand(
      "wavejson", "Writes a window of the trace as WaveDrom WaveJSON, one step per access");
  wavejson->add_option("TRACE", tracePath, traceHelp)->type_name(kTrace)->required();
  // One window of three kinds; a time window has both its ends.
  CLI::Option_group* window = wavejson->add_option_group("window", "the part of the trace shown");
  window->require_option(1);
  CLI::Option_group* time = window->add_option_group("time window");
  std::int64_t from = 0;
  std::int64_t to = 0;
  CLI::Option* fromOption =
      AddDecimalOption(*time, "--from", from, 0, trace::kLongestSpanNanoseconds, kNanoseconds,
                       "start of a time window, ns after the first access");
  CLI::Option* toOption =
      AddDecimalOption(*time, "--to", to, 0, trace::kLongestSpanNanoseconds, kNanoseconds,
                       "end of a time window, ns after the first access");
  fromOption->needs(toOption);
  toOption->needs(fromOption);
  Span lines;
  CLI::Option* linesOption = AddSpanOption(*window, "--lines", lines, kLargestCount, "A-B",
                                           "the window as trace lines A-B, both included");
  Span cycles;
  CLI::Option* cyclesOption =
      AddSpanOption(*window, "--cycle", cycles, kLargestCount, "N[-M]",
                    "the window as bus cycle N, or cycles N-M, as decode numbers them");
  wavejson
      ->add_option("-o,--output", outputPath, "the JSON file to write (default: standard output)")
      ->type_name(kFile);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version are successes, once written; any other fault of the
    // command line is bad input.
    const int printed = app.exit(error);
    return printed == 0 && StandardOutputWrittenOrSay() ? kExitOk : kExitBadInput;
  }

  const auto runCommand = [&]() -> int {
    if (decode->parsed()) {
      return RunDecode(tracePath, decodeOptions);
    }
    if (check->parsed()) {
      return RunCheck(tracePath, allowance);
    }
    if (vcd->parsed()) {
      return RunVcd(tracePath, outputPath,
                    pins ? trace::SignalView::Pins : trace::SignalView::Registers, savePath);
    }
    WindowRequest request;
    if (linesOption->count() > 0) {
      request = {WindowRequest::By::Lines, lines.first, lines.last};
    } else if (cyclesOption->count() > 0) {
      request = {WindowRequest::By::Cycles, cycles.first, cycles.last};
    } else if (to < from) {
      std::cerr << "quorvin-trace: the window ends (--to " << to << ") before it starts (--from "
                << from << ")\n";
      return kExitBadInput;
    } else {
      request = {WindowRequest::By::Time, from, to};
    }
    return RunWaveJson(tracePath, request, outputPath);
  };
  // Decoding holds every cycle of the trace: in a trace of the most lines,
  // many times what reading it takes. Where the process may not have that
  // much, the user is told so in one line, as for any trace it cannot read.
  try {
    return runCommand();
  } catch (const std::bad_alloc&) {
    std::cerr << "quorvin-trace: " << TraceName(tracePath)
              << ": not enough memory to decode it: a trace of this many cycles needs more than "
                 "this process may take\n";
    return kExitBadInput;
  }
}
