// SPDX-License-Identifier: MIT
//
// libFuzzer target: any bytes as a trace, through every layer and writer.
// Input the reader refuses must give a message and no crash; input it takes
// must decode, check and write without one.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "trace/BusCycles.h"
#include "trace/Commands.h"
#include "trace/DecodedText.h"
#include "trace/GtkwaveSave.h"
#include "trace/RunCheck.h"
#include "trace/TraceReader.h"
#include "trace/VcdWriter.h"
#include "trace/WaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const trace::TraceReading reading =
      trace::ParseTrace(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!reading.Ok() && reading.error.find('\n') != std::string::npos) {
    __builtin_trap();  // a message is one line
  }
  const std::vector<trace::PortAccess>& accesses = reading.accesses;
  std::ostringstream out;
  trace::WriteDecoded(accesses, trace::DecodeOptions{true, true}, out);
  const trace::DecodedTrace decoded = trace::Decode(accesses);
  static_cast<void>(trace::DecodeCommands(decoded.cycles));
  static_cast<void>(trace::CheckCompleteRun(accesses, trace::kWaitAllowanceNanoseconds));
  trace::WriteVcd(accesses, trace::SignalView::Registers, out);
  trace::WriteVcd(accesses, trace::SignalView::Pins, out);
  trace::WriteGtkwaveSave(accesses, trace::SignalView::Pins, "/run.vcd", "/run.gtkw", out);
  trace::WriteWaveJson(accesses, trace::TimeWindow{0, 1000000}, out);
  return 0;
}
