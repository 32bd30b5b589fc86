// quorvin-trace: reads a port trace of the programmer and decodes it, checks
// it against the tool's complete run, or writes it as a waveform.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "ExitCodes.h"
#include "TextCommands.h"
#include "WaveformCommands.h"
#include "trace/RunCheck.h"

int main(int argc, char** argv) {
  CLI::App app{"Reads a port trace of the Quorvin programmer (QUORVIN_TRACE) and shows it"};
  app.require_subcommand(1);

  std::string tracePath;
  std::string outputPath;

  CLI::App* decode = app.add_subcommand(
      "decode", "Shows the trace as chip commands, bus cycles and waits, one line each");
  decode->add_option("TRACE", tracePath, "the trace file")->required();
  trace::DecodeOptions decodeOptions;
  decode->add_flag("--operations", decodeOptions.operations,
                   "also the programmer's operations under each cycle");
  decode->add_flag("--accesses", decodeOptions.accesses,
                   "also the operations and the port accesses under each cycle");

  CLI::App* check = app.add_subcommand(
      "check",
      "Compares the trace with the complete run of quorvin-probe; exit 0 when it matches, 1 "
      "when not (the first difference is shown), 2 when the trace cannot be read");
  check->add_option("TRACE", tracePath, "the trace file")->required();
  std::int64_t allowance = trace::kWaitAllowanceNanoseconds;
  check->add_option("--allowance", allowance, "how many ns short of its length a wait may show")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);

  CLI::App* vcd = app.add_subcommand(
      "vcd", "Writes the trace as a Value Change Dump (1 ns timescale) for GTKWave or PulseView");
  vcd->add_option("TRACE", tracePath, "the trace file")->required();
  vcd->add_option("-o,--output", outputPath, "the VCD file to write (- for standard output)")
      ->required();
  bool pins = false;
  vcd->add_flag("--pins", pins,
                "the levels on the 25-pin connector, as a logic analyzer on the cable sees "
                "them, instead of the register bits");

  CLI::App* wavejson = app.add_subcommand(
      "wavejson", "Writes a time window of the trace as WaveDrom WaveJSON, one step per access");
  wavejson->add_option("TRACE", tracePath, "the trace file")->required();
  std::int64_t from = 0;
  std::int64_t to = 0;
  wavejson->add_option("--from", from, "start of the window, ns after the first access")
      ->required();
  wavejson->add_option("--to", to, "end of the window, ns after the first access")->required();
  wavejson->add_option("-o,--output", outputPath, "the JSON file to write (- for standard output)")
      ->required();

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
    return RunCheck(tracePath, allowance);
  }
  if (vcd->parsed()) {
    return RunVcd(tracePath, outputPath,
                  pins ? trace::SignalView::Pins : trace::SignalView::Registers);
  }
  return RunWaveJson(tracePath, from, to, outputPath);
}
