// SPDX-License-Identifier: MIT
//
// quorvin-trace: reads a port trace of the programmer and decodes it, checks
// it against the tool's complete run, or writes it as a waveform.

#include <CLI/CLI.hpp>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

#include "ExitCodes.h"
#include "NumberArgument.h"
#include "TextCommands.h"
#include "WaveformCommands.h"
#include "trace/RunCheck.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
/// An allowance beyond the longest wait of the run (20 ms) already passes
/// every wait; one second is far past any that makes sense.
constexpr std::int64_t kLargestAllowance = 1000000000;

int Refuse(const std::string& what) {
  std::cerr << "quorvin-trace: " << what << '\n';
  return kExitBadInput;
}

/// The window of `wavejson` from its options: exactly one of a time window,
/// trace lines or bus cycles.
int ChooseWindow(const std::string& from, const std::string& to, const std::string& lines,
                 const std::string& cycles, WindowRequest& window) {
  const int kinds = (from.empty() && to.empty() ? 0 : 1) + (lines.empty() ? 0 : 1) +
                    (cycles.empty() ? 0 : 1);
  if (kinds != 1) {
    return Refuse("wavejson takes one window: --from NS --to NS, --lines A-B or --cycle N[-M]");
  }
  if (!lines.empty()) {
    window.by = WindowRequest::By::Lines;
    return ParseRange(lines, 1, kLargest, window.first, window.last)
               ? kExitOk
               : Refuse("--lines " + lines + ": expected trace lines A-B, from 1, A <= B");
  }
  if (!cycles.empty()) {
    window.by = WindowRequest::By::Cycles;
    return ParseRange(cycles, 1, kLargest, window.first, window.last)
               ? kExitOk
               : Refuse("--cycle " + cycles + ": expected a bus cycle N or cycles N-M, from 1");
  }
  window.by = WindowRequest::By::Time;
  if (from.empty() || to.empty()) {
    return Refuse("a time window takes both --from and --to");
  }
  if (!ParseWholeNumber(from, 0, kLargest, window.first)) {
    return Refuse("--from " + from + ": expected whole nanoseconds after the first access");
  }
  if (!ParseWholeNumber(to, 0, kLargest, window.last)) {
    return Refuse("--to " + to + ": expected whole nanoseconds after the first access");
  }
  if (window.last < window.first) {
    return Refuse("the window ends (--to " + to + ") before it starts (--from " + from + ")");
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // A trace and what is made of it are bytes, as in their files: text mode
  // would take a CR LF a trace must not have for its LF on the way in, and
  // write each LF as CR LF on the way out.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  CLI::App app{"Reads a port trace of the Quorvin programmer (QUORVIN_TRACE) and shows it"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "quorvin-trace " QUORVIN_VERSION);

  std::string tracePath;
  std::string outputPath = "-";
  const char* traceHelp = "the trace file (- for standard input)";

  CLI::App* decode = app.add_subcommand(
      "decode", "Shows the trace as chip commands, bus cycles and waits, one line each");
  decode->add_option("TRACE", tracePath, traceHelp)->required();
  trace::DecodeOptions decodeOptions;
  decode->add_flag("--operations", decodeOptions.operations,
                   "also the programmer's operations under each cycle");
  decode->add_flag("--accesses", decodeOptions.accesses,
                   "also the operations and the port accesses under each cycle");

  CLI::App* check = app.add_subcommand(
      "check",
      "Compares the trace with the complete run of quorvin-probe; exit 0 when it matches, 1 "
      "when not (the first difference is shown), 2 when the trace cannot be read");
  check->add_option("TRACE", tracePath, traceHelp)->required();
  std::string allowance = std::to_string(trace::kWaitAllowanceNanoseconds);
  check->add_option("--allowance", allowance,
                    "how many ns short of its length a wait may show, 0 to 1000000000")
      ->capture_default_str();

  CLI::App* vcd = app.add_subcommand(
      "vcd", "Writes the trace as a Value Change Dump (1 ns timescale) for GTKWave or PulseView");
  vcd->add_option("TRACE", tracePath, traceHelp)->required();
  vcd->add_option("-o,--output", outputPath, "the VCD file to write (default: standard output)");
  bool pins = false;
  vcd->add_flag("--pins", pins,
                "the levels on the 25-pin connector, as a logic analyzer on the cable sees "
                "them, instead of the register bits");
  std::string savePath;
  vcd->add_option("--gtkw", savePath,
                  "also a GTKWave save file that opens the VCD with its signals grouped in "
                  "wiring order, on the first write cycle (gtkwave OUT.vcd OUT.gtkw)");

  CLI::App* wavejson = app.add_subcommand(
      "wavejson", "Writes a window of the trace as WaveDrom WaveJSON, one step per access");
  wavejson->add_option("TRACE", tracePath, traceHelp)->required();
  std::string from;
  std::string to;
  std::string lines;
  std::string cycles;
  wavejson->add_option("--from", from, "start of a time window, ns after the first access");
  wavejson->add_option("--to", to, "end of a time window, ns after the first access");
  wavejson->add_option("--lines", lines, "the window as trace lines A-B, both included");
  wavejson->add_option("--cycle", cycles,
                       "the window as bus cycle N, or cycles N-M, as decode numbers them");
  wavejson->add_option("-o,--output", outputPath,
                       "the JSON file to write (default: standard output)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version are successes; any other fault of the command line
    // is bad input.
    const int printed = app.exit(error);
    return printed == 0 ? kExitOk : kExitBadInput;
  }

  if (decode->parsed()) {
    return RunDecode(tracePath, decodeOptions);
  }
  if (check->parsed()) {
    std::int64_t allowanceNanoseconds = 0;
    if (!ParseWholeNumber(allowance, 0, kLargestAllowance, allowanceNanoseconds)) {
      return Refuse("--allowance " + allowance + ": expected whole nanoseconds from 0 to " +
                    std::to_string(kLargestAllowance));
    }
    return RunCheck(tracePath, allowanceNanoseconds);
  }
  if (vcd->parsed()) {
    return RunVcd(tracePath, outputPath,
                  pins ? trace::SignalView::Pins : trace::SignalView::Registers, savePath);
  }
  WindowRequest window;
  const int chosen = ChooseWindow(from, to, lines, cycles, window);
  if (chosen != kExitOk) {
    return chosen;
  }
  return RunWaveJson(tracePath, window, outputPath);
}
