// SPDX-License-Identifier: MIT
//
// A trace named for the file the program's standard output or error goes to
// goes through that stream, as on Linux with /dev/stdout: the report and the
// trace stay whole side by side. Opened again, the file would be refused as
// in use where the stream's handle does not share writing (wine's cmd), and
// where it does, the report would be written over the trace's first lines.

#include <gtest/gtest.h>

#include <string>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "TracePrefix.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CompleteRunTraffic;
using testing_support::Describe;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::StagedProgram;

struct Streams {
  std::string report;      ///< the lines that are not trace lines, in order
  std::string traceLines;  ///< the trace lines, in order
};

// Each trace line is one write of its own, so it stands whole on a line
// between the report's.
Streams Separated(const std::string& text) {
  Streams streams;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, next - start);
    const bool isTraceLine =
        line.find(" out ") != std::string::npos || line.find(" in ") != std::string::npos;
    (isTraceLine ? streams.traceLines : streams.report) += line;
    start = next;
  }
  return streams;
}

struct StreamCase : testing_support::NamedCase {
  /// The command processor's, to the file "stream.txt"; null for the
  /// runner's own standard output there, which shares writing.
  const char* redirection;
  bool output;  ///< standard output, else standard error
};

class TraceIntoAStandardStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(TraceIntoAStandardStream, GoesThroughThatStreamBesideWhatTheProgramWritesThere) {
  const StreamCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path file = staged.Folder().Path() / "stream.txt";
  ProgramRun run = staged.NewRun();
  if (c.redirection != nullptr) {
    run.command = {"cmd.exe", "/c", staged.ProgramPath().string(), c.redirection, "stream.txt"};
    run.workingDirectory = staged.Folder().Path();
  } else {
    run.outputFile = file;
  }
  // Named otherwise than the redirection names it: the file is the same.
  run.environment = {{"QUORVIN_TRACE", file.string()}};
  run.standardInput = "x";
  const ProgramResult result = testing_support::RunProgram(run);
  ASSERT_EQ(result.exitCode, 0) << result.standardError;

  const Streams streams = Separated(testing_support::ReadFile(file));
  const std::string report =
      testing_support::OutputEndingInPause(testing_support::kDefaultSimulatedReport);
  EXPECT_EQ(streams.report, c.output ? report : "");
  if (!c.output) {
    EXPECT_EQ(result.standardOutput, report);
  }
  EXPECT_EQ(Describe(testing_support::ReadTrace(staged.Folder().Write("rest", streams.traceLines))),
            CompleteRunTraffic());
}

INSTANTIATE_TEST_SUITE_P(Streams, TraceIntoAStandardStream,
                         ::testing::Values(StreamCase{{"Output"}, ">", true},
                                           StreamCase{{"Error"}, "2>", false},
                                           StreamCase{{"OutputSharedForWriting"}, nullptr, true}),
                         testing_support::CaseName{});

}  // namespace
