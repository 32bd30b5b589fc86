// SPDX-License-Identifier: MIT
//
// `quorvin-trace decode` and `wavejson --cycle` on the trace of a complete
// run: the tool numbers the cycles of a window as decode shows them. (How
// decode shows a run is held on in-process traffic, in DecodeTest.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SimulatedRunSuite.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "TraceTool.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunTraceTool;
using testing_support::SimulatedRunSuite;
using testing_support::SplitLines;

class TraceToolDecode : public SimulatedRunSuite {};

/// The trace line decode shows the line beginning with `start` at.
std::size_t LineOf(const std::string& decoded, const std::string& start) {
  for (const std::string& line : SplitLines(decoded)) {
    const std::size_t mark = line.find(" us  line ");
    const std::size_t text = line.find_first_not_of(' ', mark + 18);
    if (mark != std::string::npos && text != std::string::npos &&
        line.compare(text, start.size(), start) == 0) {
      return std::stoul(line.substr(mark + 10));
    }
  }
  ADD_FAILURE() << "no line shows " << start;
  return 0;
}

// The number before a cycle is the one wavejson takes: cycle 8 is the window
// from its own trace line to the line before cycle 9.
TEST_F(TraceToolDecode, WavejsonTakesACycleByTheNumberDecodeGivesIt) {
  const ProgramResult result = RunTraceTool({"decode", RunTrace()});
  ASSERT_EQ(result.exitCode, 0);
  const std::string& decoded = result.standardOutput;
  const std::size_t eighth = LineOf(decoded, "cycle 8: write 0x02AAA <- 0x55");
  const std::string lines =
      std::to_string(eighth) + "-" + std::to_string(LineOf(decoded, "cycle 9: ") - 1);
  const ProgramResult byCycle = RunTraceTool({"wavejson", RunTrace(), "--cycle", "8"});
  const ProgramResult byLines = RunTraceTool({"wavejson", RunTrace(), "--lines", lines});
  ASSERT_EQ(byCycle.exitCode, 0) << byCycle.standardError;
  EXPECT_EQ(byCycle.standardOutput, byLines.standardOutput);
  EXPECT_NE(byCycle.standardOutput.find("trace lines " + std::to_string(eighth) + " to "),
            std::string::npos);
  // A read cycle ends with the fall of its last read clock pulse.
  EXPECT_NE(RunTraceTool({"wavejson", RunTrace(), "--cycle", "13"})
                .standardOutput.find("trace lines 487 to 589;"),
            std::string::npos);
  const ProgramResult both = RunTraceTool({"wavejson", RunTrace(), "--cycle", "8-9"});
  EXPECT_NE(
      both.standardOutput.find(" to " + std::to_string(LineOf(decoded, "cycle 10: ") - 1) + ";"),
      std::string::npos)
      << both.standardOutput;
}

}  // namespace
