// quorvin-trace: reads a port trace of the programmer and decodes it, checks
// it against the tool's complete run, or writes it as a waveform.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

#include "ExitCodes.h"
#include "WaveformCommands.h"

int main(int argc, char** argv) {
  CLI::App app{"Reads a port trace of the Quorvin programmer (QUORVIN_TRACE) and shows it"};
  app.require_subcommand(1);

  std::string tracePath;
  std::string outputPath;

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

  if (vcd->parsed()) {
    return RunVcd(tracePath, outputPath,
                  pins ? trace::SignalView::Pins : trace::SignalView::Registers);
  }
  return RunWaveJson(tracePath, from, to, outputPath);
}
