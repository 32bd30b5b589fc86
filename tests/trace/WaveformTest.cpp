// SPDX-License-Identifier: MIT
//
// The waveforms of a trace, read back the way a waveform viewer reads them.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "NamedCase.h"
#include "trace/TraceReader.h"
#include "trace/VcdWriter.h"
#include "trace/WaveJson.h"

namespace {

using trace::PortAccess;
using trace::SignalView;

/// A value change dump as a viewer sees it: each signal's value at each time
/// step, by name.
struct Dump {
  std::string timescale;
  std::map<std::string, int> widths;
  // Runs parallel to values: index i in both describes the same step, because ReadDump pushes to
  // values once for each time it reads.
  std::vector<std::int64_t> times;
  /// Every signal's value after each time step.
  std::vector<std::map<std::string, std::string>> values;
};

// Splits the dump on whitespace and lets the first character of a token decide what it is.
// Declarations fill names and widths, a '#' token opens a time step, and value changes update a
// running picture that is copied out when the step ends. Keywords without a branch, such as a lone
// $end, fall through unread.
Dump ReadDump(const std::string& text) {
  Dump dump;
  std::map<std::string, std::string> names;
  // Carried from step to step, since a dump lists changes and not the full state. A signal that
  // does not change in a step keeps its earlier value in that step's copy.
  std::map<std::string, std::string> current;
  std::istringstream in(text);
  std::string token;
  // Closes the step that is open, if there is one. The check on times keeps values set before the
  // first '#' from being stored as a step of their own; they still show in the first step.
  const auto endStep = [&dump, &current] {
    if (!dump.times.empty()) {
      dump.values.push_back(current);
    }
  };
  while (in >> token) {
    if (token == "$comment") {
      // The words of a comment must be swallowed here, or one that starts with '#', 'b', '0', '1'
      // or 'x' would be taken for a time or a value change.
      while (in >> token && token != "$end") {
      }
    } else if (token == "$timescale") {
      std::string unit;
      std::string rest;
      in >> dump.timescale >> unit >> rest;
      dump.timescale += " " + unit;
    } else if (token == "$var") {
      std::string type, width, id, name, rest;
      in >> type >> width >> id >> name;
      // Skips whatever stands between the name and $end, such as a bit range, so that a signal is
      // known by its bare name.
      while (in >> rest && rest != "$end") {
      }
      names[id] = name;
      dump.widths[name] = std::stoi(width);
    } else if (token[0] == '#') {
      // The previous step has to be stored before the new time is pushed; in the other order the
      // first '#' would already store a step and the two vectors would drift apart.
      endStep();
      dump.times.push_back(std::stoll(token.substr(1)));
    } else if (token[0] == 'b') {
      std::string id;
      in >> id;
      // A vector has its value and its identifier in separate tokens. The digits are kept as
      // written, so leading zeros count in comparisons. An undeclared identifier makes at() throw.
      current[names.at(id)] = token.substr(1);
    } else if (token[0] == '0' || token[0] == '1' || token[0] == 'x') {
      // A one-bit change is a single token, the level followed directly by the identifier.
      current[names.at(token.substr(1))] = token.substr(0, 1);
    }
  }
  // No '#' follows the last step, so it is closed here.
  endStep();
  return dump;
}

std::vector<PortAccess> Accesses(const std::string& text) {
  const trace::TraceReading reading = trace::ParseTrace(text);
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure the
  // caller goes on with whatever accesses came back.
  EXPECT_TRUE(reading.Ok()) << reading.error;
  return reading.accesses;
}

Dump DumpOf(const std::string& traceText, SignalView view) {
  std::ostringstream out;
  trace::WriteVcd(Accesses(traceText), view, out);
  return ReadDump(out.str());
}

TEST(Vcd, NamesEveryLineByItsRoleInNanoseconds) {
  const Dump dump = DumpOf("1000 out 0378 00\n", SignalView::Registers);
  EXPECT_EQ(dump.timescale, "1 ns");
  // The whole map is compared, so an additional signal fails the test as much as a missing one.
  EXPECT_EQ(dump.widths, (std::map<std::string, int>{{"address_clock", 1},
                                                     {"address_data", 1},
                                                     {"read_clock", 1},
                                                     {"data", 8},
                                                     {"hold", 1},
                                                     {"parallel_mode", 1},
                                                     {"chip_access", 1},
                                                     {"write_strobe", 1},
                                                     {"read_back", 1}}));
  std::map<std::string, int> pins;
  for (const char* name :
       {"pin1_hold", "pin2_d0", "pin3_d1", "pin4_d2", "pin5_d3", "pin6_d4", "pin7_d5", "pin8_d6",
        "pin9_d7", "pin14_parallel_mode", "pin16_chip_access", "pin17_write_strobe",
        "pin10_read_back", "pin11_busy"}) {
    pins[name] = 1;
  }
  EXPECT_EQ(DumpOf("1000 out 0378 00\n", SignalView::Pins).widths, pins);
}

// Each register byte against the line levels it gives: the register view
// shows the bits, the pin view what the port drives or sees on the
// connector.
struct LevelCase : testing_support::NamedCase {
  const char* access;
  std::map<std::string, std::string> registers;
  std::map<std::string, std::string> pins;
};

class VcdLevelsTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(VcdLevelsTest, ShowsTheRegisterBitsAndThePinLevels) {
  const LevelCase& c = GetParam();
  // The leading write sets the data lines to 00 and leaves the control and status lines unknown,
  // so an 'x' in a case means that its access did not reveal that line.
  const std::string text = std::string("0 out 0378 00\n") + c.access;
  const Dump registers = DumpOf(text, SignalView::Registers);
  const Dump pins = DumpOf(text, SignalView::Pins);
  ASSERT_FALSE(registers.values.empty());
  ASSERT_FALSE(pins.values.empty());
  for (const auto& [name, level] : c.registers) {
    // The last step holds the levels after the final access. Names a case does not list go
    // unchecked.
    EXPECT_EQ(registers.values.back().at(name), level) << name;
  }
  for (const auto& [name, level] : c.pins) {
    EXPECT_EQ(pins.values.back().at(name), level) << name;
  }
}

// Control bits 0 to 3 are hold, parallel_mode, chip_access and write_strobe; pins 1, 14 and 17
// carry the inverse of their bit, pin 16 the bit itself. So 09, binary 1001, sets hold and
// write_strobe and pulls pins 1 and 17 low. In the status byte bit 6 is read_back, shown as it is,
// and bit 7 reaches pin 11 inverted: C7 gives 1 and 0, 07 gives 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, VcdLevelsTest,
    ::testing::Values(
        LevelCase{
            "ControlClear",
            "5 out 037A 00\n",
            {{"hold", "0"}, {"parallel_mode", "0"}, {"chip_access", "0"}, {"write_strobe", "0"}},
            {{"pin1_hold", "1"},
             {"pin14_parallel_mode", "1"},
             {"pin16_chip_access", "0"},
             {"pin17_write_strobe", "1"}}},
        LevelCase{
            "ControlParked",
            "5 out 037A 09\n",
            {{"hold", "1"}, {"parallel_mode", "0"}, {"chip_access", "0"}, {"write_strobe", "1"}},
            {{"pin1_hold", "0"},
             {"pin14_parallel_mode", "1"},
             {"pin16_chip_access", "0"},
             {"pin17_write_strobe", "0"}}},
        LevelCase{
            "ControlParallelAndAccess",
            "5 out 037A 06\n",
            {{"hold", "0"}, {"parallel_mode", "1"}, {"chip_access", "1"}, {"write_strobe", "0"}},
            {{"pin1_hold", "1"},
             {"pin14_parallel_mode", "0"},
             {"pin16_chip_access", "1"},
             {"pin17_write_strobe", "1"}}},
        LevelCase{"DataBits",
                  "5 out 0378 A5\n",
                  {{"data", "10100101"},
                   {"address_clock", "1"},
                   {"address_data", "0"},
                   {"read_clock", "1"}},
                  {{"pin2_d0", "1"},
                   {"pin3_d1", "0"},
                   {"pin4_d2", "1"},
                   {"pin5_d3", "0"},
                   {"pin6_d4", "0"},
                   {"pin7_d5", "1"},
                   {"pin8_d6", "0"},
                   {"pin9_d7", "1"}}},
        LevelCase{"StatusReadBackHigh",
                  "5 in 0379 C7\n",
                  {{"read_back", "1"}},
                  {{"pin10_read_back", "1"}, {"pin11_busy", "0"}}},
        LevelCase{"StatusAllLow",
                  "5 in 0379 07\n",
                  {{"read_back", "0"}},
                  {{"pin10_read_back", "0"}, {"pin11_busy", "1"}}},
        LevelCase{"StatusWriteChangesNoLine",
                  "5 out 0379 FF\n",
                  {{"read_back", "x"}},
                  {{"pin10_read_back", "x"}, {"pin11_busy", "x"}}},
        LevelCase{"NotYetShown",
                  "5 out 0378 01\n",
                  {{"hold", "x"}, {"data", "00000001"}},
                  {{"pin1_hold", "x"}, {"pin17_write_strobe", "x"}}}),
    testing_support::CaseName());

TEST(Vcd, StartsAtTheFirstAccessAndShowsEveryEdgeInOrder) {
  // A coarse counter gives the pulse's two edges one timestamp.
  const Dump dump = DumpOf(
      "5000 out 0378 00\n5000 out 0378 01\n5000 out 0378 00\n5100 out 0378 00\n"
      "5100 out 0378 04\n",
      SignalView::Registers);
  ASSERT_EQ(dump.times.size(), dump.values.size());
  std::vector<std::string> clock;
  for (const auto& step : dump.values) {
    // Two characters a step, data bit 0 and then data bit 2: writing 01 gives "10", writing 04
    // gives "01".
    clock.push_back(step.at("address_clock") + step.at("read_clock"));
  }
  EXPECT_EQ(dump.times.front(), 0);
  // Times must rise strictly, because changes that share a time collapse into one in a viewer and
  // the pulse would vanish.
  for (std::size_t i = 1; i < dump.times.size(); ++i) {
    EXPECT_LT(dump.times[i - 1], dump.times[i]);
  }
  // Times 0, 1, 2, then 100 (a write that changes nothing adds no step),
  // then the read clock 1 ns after it, then the closing step a millisecond
  // after that.
  EXPECT_EQ(dump.times, (std::vector<std::int64_t>{0, 1, 2, 101, 1000101}));
  EXPECT_EQ(clock, (std::vector<std::string>{"00", "10", "00", "01", "01"}));
}

TEST(WaveJson, ShowsTheWindowOneStepPerAccess) {
  // 0B is binary 1011, so parallel_mode and write_strobe are already high when the window opens,
  // while no data or status access has yet come. The access at 5000 lies beyond the window.
  const std::vector<PortAccess> accesses = Accesses(
      "1000 out 037A 0B\n2000 out 0378 02\n3000 out 0378 03\n4000 in 0379 87\n"
      "5000 out 0378 00\n");
  std::ostringstream out;
  // From 1000 to 3000 ns after the first access: the levels then, and the
  // accesses at 2000, 3000 and 4000 ns.
  EXPECT_EQ(trace::WriteWaveJson(accesses, {1000, 3000}, out), 3U);
  const std::string json = out.str();
  // Each wave has four characters, the level at the window's start and one for each of its three
  // accesses. A dot holds the previous state and '=' takes the next label from data. For
  // address_clock, "x01." reads as unknown, 0 from 02, 1 from 03, then unchanged by the status
  // read. That read of 87 has bit 6 clear, hence the final 0 of read_back.
  for (const char* signal : {
           R"({"name": "address_clock", "wave": "x01."})",
           R"({"name": "address_data", "wave": "x1.."})",
           R"({"name": "data", "wave": "x==.", "data": ["02", "03"]})",
           R"({"name": "parallel_mode", "wave": "1..."})",
           R"({"name": "write_strobe", "wave": "1..."})",
           R"({"name": "read_back", "wave": "x..0"})",
           "trace lines 2 to 4",
       }) {
    EXPECT_NE(json.find(signal), std::string::npos) << signal << " in\n" << json;
  }
}

}  // namespace
