// The port trace on POSIX systems: kept whole when a signal ends the run,
// never at the expense of a file in use, written directly to what is not a
// regular file, and a run whose trace is lost fails.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NamedCase.h"
#include "PosixProcess.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Describe;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::ReadTrace;
using testing_support::RunningProgram;
using testing_support::StagedProgram;
using testing_support::TracedAccess;

constexpr std::size_t kAccessesOfACompleteRun = 2370;

/// The port traffic of a complete run, without its timestamps.
const std::string& CompleteRunTraffic() {
  static const std::string traffic = [] {
    const StagedProgram staged(QUORVIN_SIM_LIBRARY);
    staged.Run();
    return Describe(ReadTrace(staged.TracePath()));
  }();
  return traffic;
}

struct SignalCase : testing_support::NamedCase {
  int signal;
  bool inThePause;  ///< after all port work, else while the probes run
};

class TraceOnSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TraceOnSignal, HoldsEveryAccessMadeAndTheSignalStillEndsTheRun) {
  const SignalCase& c = GetParam();
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  RunningProgram program(run);
  // The bring-up is done when its line is out; 120 ms of probes follow.
  ASSERT_TRUE(program.WaitForOutput(c.inThePause ? "Press any key" : "Initialized - OK\n"));
  program.Signal(c.signal);
  const ProgramResult result = program.Wait();
  EXPECT_EQ(program.TerminatingSignal(), c.signal) << "exit code " << result.exitCode;

  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  ASSERT_GE(trace.size(), 11U) << "the bring-up is in the trace";
  const std::string traffic = Describe(trace);
  EXPECT_EQ(CompleteRunTraffic().compare(0, traffic.size(), traffic), 0)
      << "not the start of a complete run";
  if (c.inThePause) {
    EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TraceOnSignal,
                         ::testing::Values(SignalCase{"InterruptDuringProbes", SIGINT, false},
                                           SignalCase{"TerminateDuringProbes", SIGTERM, false},
                                           SignalCase{"HangUpDuringProbes", SIGHUP, false},
                                           SignalCase{"QuitDuringProbes", SIGQUIT, false},
                                           SignalCase{"BrokenPipeDuringProbes", SIGPIPE, false},
                                           SignalCase{"InterruptInPause", SIGINT, true},
                                           SignalCase{"TerminateInPause", SIGTERM, true},
                                           SignalCase{"HangUpInPause", SIGHUP, true},
                                           SignalCase{"QuitInPause", SIGQUIT, true},
                                           SignalCase{"BrokenPipeInPause", SIGPIPE, true}),
                         testing_support::CaseName{});

TEST(TraceFile, RunsTracingToOneFileLeaveOneWholeTrace) {
  // Several runs held in the pause with all their port work done, then let
  // go at once, so that they write their traces at the same time.
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  std::vector<std::unique_ptr<RunningProgram>> programs;
  for (int i = 0; i < 4; ++i) {
    programs.push_back(std::make_unique<RunningProgram>(run));
    ASSERT_TRUE(programs.back()->WaitForOutput("Press any key"));
  }
  for (const auto& program : programs) {
    program->CloseInput();
  }
  for (const auto& program : programs) {
    EXPECT_EQ(program->Wait().exitCode, 0);
  }
  const std::vector<TracedAccess> trace = ReadTrace(staged.TracePath());
  EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
  for (std::size_t i = 1; i < trace.size(); ++i) {
    ASSERT_GE(trace[i].nanoseconds, trace[i - 1].nanoseconds)
        << "the lines of two runs are mixed at line " << i + 1;
  }
  EXPECT_EQ(Describe(trace), CompleteRunTraffic());
}

TEST(TraceFile, NamingTheLoadedLibraryLeavesTheRunningLibraryIntact) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path library = staged.LibraryPath();
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", library.string()}});
  EXPECT_EQ(result.exitCode, 0) << "the mapped library was overwritten";
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(ReadTrace(library).size(), kAccessesOfACompleteRun) << "the last one wins, whole";
}

TEST(TraceFile, ATraceThatCannotBeWrittenFailsTheRun) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", "/dev/full"}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  EXPECT_EQ(result.standardError,
            "io: cannot write the port trace to /dev/full (QUORVIN_TRACE=/dev/full): "
            "No space left on device\n");
}

TEST(TraceFile, AControlCharacterInThePathIsShownEscaped) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string folder = staged.Folder().Path().string();
  const ProgramResult result =
      staged.Run({{"QUORVIN_TRACE", folder + "/no\nsuch\x1b[2J/trace.txt"}});
  const std::string shown = folder + "/no\\nsuch\\x1b[2J/trace.txt";
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError, "io: cannot write the port trace to " + shown +
                                      " (QUORVIN_TRACE=" + shown +
                                      "): No such file or directory\n");
}

TEST(TraceFile, GoesDirectlyToStandardOutputAfterTheReport) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", "/dev/stdout"}});
  EXPECT_EQ(result.exitCode, 0);
  const std::string report = OutputEndingInPause(testing_support::kDefaultSimulatedReport);
  ASSERT_EQ(result.standardOutput.compare(0, report.size(), report), 0) << result.standardOutput;
  const fs::path rest = staged.Folder().Write("rest", result.standardOutput.substr(report.size()));
  EXPECT_EQ(Describe(ReadTrace(rest)), CompleteRunTraffic());
}

TEST(TraceFile, GoesDirectlyIntoAFifo) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const fs::path fifo = staged.Folder().Path() / "trace.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadFile(fifo); });
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", fifo.string()}});
  reader.join();
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(fs::is_fifo(fifo)) << "the FIFO was replaced";
  EXPECT_EQ(Describe(ReadTrace(staged.Folder().Write("received", received))), CompleteRunTraffic());
}

}  // namespace
