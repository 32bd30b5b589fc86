// SPDX-License-Identifier: MIT
//
// The port trace on POSIX systems: every access on disk the moment after it
// is made, however the run ends; never at the expense of another run's trace;
// written as it stands where it is not a regular file; and a run whose trace
// cannot be written stops.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "NamedCase.h"
#include "PosixProcess.h"
#include "ProgramRunner.h"
#include "SimulatedReport.h"
#include "StagedProgram.h"
#include "TracePrefix.h"
#include "trace/BusCycles.h"
#include "trace/RunCheck.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CompleteRunTraffic;
using testing_support::Describe;
using testing_support::kAccessesOfACompleteRun;
using testing_support::NamesIn;
using testing_support::OutputEndingInPause;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::ReadStartOfACompleteRun;
using testing_support::ReadTrace;
using testing_support::RunningProgram;
using testing_support::StagedProgram;
using testing_support::TracedAccess;
using testing_support::TraceFailure;

// Past the bring-up and well into the first probe: about 800 lines.
constexpr std::uintmax_t kBytesInTheMiddleOfTheProbes = 20000;

bool WaitForTraceSize(const fs::path& trace, std::uintmax_t size) {
  for (int i = 0; i < 10000; ++i) {
    std::error_code error;
    if (fs::file_size(trace, error) >= size && !error) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

ProgramRun TracedRun(const StagedProgram& staged) {
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  return run;
}

struct SignalCase : testing_support::NamedCase {
  int signal;
  bool inThePause;  ///< after all port work, else while the probes run
};

class TraceOnSignal : public ::testing::TestWithParam<SignalCase> {};

// Whatever ends the run, SIGKILL included, the trace holds every access made
// before it, each line whole, and no file is left beside it.
TEST_P(TraceOnSignal, HoldsEveryAccessMadeAndTheSignalStillEndsTheRun) {
  const SignalCase& c = GetParam();
  // A signal meant for the probes is sent once the trace is past the first
  // probe's start, and the run has about 80 ms of waits left then. On a busy
  // machine the test may see the size too late and the run may finish its
  // port work first: the case did not happen, so the run is made again. A
  // trace the signal did cut is never run again.
  constexpr int kAttempts = 4;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const StagedProgram staged(QUORVIN_SIM_LIBRARY);
    RunningProgram program(TracedRun(staged));
    if (c.inThePause) {
      ASSERT_TRUE(program.WaitForOutput("Press any key"));
    } else {
      ASSERT_TRUE(WaitForTraceSize(staged.TracePath(), kBytesInTheMiddleOfTheProbes));
    }
    program.Signal(c.signal);
    const ProgramResult result = program.Wait();
    EXPECT_EQ(program.TerminatingSignal(), c.signal) << "exit code " << result.exitCode;

    const std::string text = ReadFile(staged.TracePath());
    ASSERT_FALSE(text.empty());
    // The kernel ends a write between two pages of the file when a signal
    // is to end the process: a line whose write crosses a page's end (4 KiB)
    // may then be cut there, as a full disk cuts one, and is read as the cut
    // last line it is. A cut anywhere else is a fault of the writer.
    constexpr std::size_t kPage = 4096;
    EXPECT_TRUE(text.back() == '\n' || text.size() % kPage == 0)
        << "a line was cut at byte " << text.size();
    const std::vector<TracedAccess> trace = ReadStartOfACompleteRun(staged.TracePath());
    for (const std::string& name : NamesIn(staged.Folder().Path())) {
      EXPECT_NE(name.front(), '.') << "left behind: " << name;
    }
    if (c.inThePause) {
      EXPECT_EQ(trace.size(), kAccessesOfACompleteRun);
      return;
    }
    if (trace.size() == kAccessesOfACompleteRun && attempt < kAttempts) {
      std::printf("the run made all its accesses before the signal came; once more\n");
      continue;
    }
    EXPECT_LT(trace.size(), kAccessesOfACompleteRun)
        << "the signal came after the port work in each of " << kAttempts << " runs";
    // The check says where the run was cut: after the trace's last line.
    const trace::CheckResult check =
        trace::CheckCompleteRun(trace, trace::kWaitAllowanceNanoseconds);
    EXPECT_FALSE(check.matches);
    EXPECT_EQ(check.line, trace.back().line) << check.message;
    EXPECT_NE(check.message.find("the trace ends here"), std::string::npos) << check.message;
    return;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, TraceOnSignal,
                         ::testing::Values(SignalCase{"KillDuringProbes", SIGKILL, false},
                                           SignalCase{"InterruptDuringProbes", SIGINT, false},
                                           SignalCase{"TerminateDuringProbes", SIGTERM, false},
                                           SignalCase{"HangUpDuringProbes", SIGHUP, false},
                                           SignalCase{"QuitDuringProbes", SIGQUIT, false},
                                           SignalCase{"BrokenPipeDuringProbes", SIGPIPE, false},
                                           SignalCase{"UserSignalDuringProbes", SIGUSR1, false},
                                           SignalCase{"AlarmDuringProbes", SIGALRM, false},
                                           SignalCase{"KillInPause", SIGKILL, true},
                                           SignalCase{"InterruptInPause", SIGINT, true},
                                           SignalCase{"TerminateInPause", SIGTERM, true},
                                           SignalCase{"BrokenPipeInPause", SIGPIPE, true},
                                           SignalCase{"UserSignalInPause", SIGUSR1, true},
                                           SignalCase{"AlarmInPause", SIGALRM, true}),
                         testing_support::CaseName{});

// A run that finds the file being written by another run, one waiting in its
// pause, is refused before it touches the port, and the first run's trace is
// whole.
TEST(TraceFile, ASecondRunIsRefusedWhileTheFirstHoldsTheFile) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  RunningProgram first(TracedRun(staged));
  ASSERT_TRUE(first.WaitForOutput("Press any key"));
  const ProgramResult second = staged.Run();
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.standardOutput, "") << "a port was touched";
  EXPECT_EQ(second.standardError,
            TraceFailure(staged.TracePath().string(), testing_support::kTraceInUse));
  EXPECT_EQ(first.Wait().exitCode, 0);
  EXPECT_EQ(Describe(ReadTrace(staged.TracePath())), CompleteRunTraffic());
}

TEST(TraceFile, AControlCharacterInThePathIsShownEscaped) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const std::string folder = staged.Folder().Path().string();
  const ProgramResult result =
      staged.Run({{"QUORVIN_TRACE", folder + "/no\nsuch\x1b[2J/trace.txt"}});
  const std::string shown = folder + "/no\\nsuch\\x1b[2J/trace.txt";
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError, TraceFailure(shown, "No such file or directory"));
}

// Into the file the program's output goes to, the trace goes through the
// program's own stream: the report and the trace lines both stay whole.
TEST(TraceFile, GoesToStandardOutputBesideTheReport) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  const ProgramResult result = staged.Run({{"QUORVIN_TRACE", "/dev/stdout"}});
  EXPECT_EQ(result.exitCode, 0);
  std::string report;
  std::string traceLines;
  std::size_t start = 0;
  while (start < result.standardOutput.size()) {
    const std::size_t end = result.standardOutput.find('\n', start);
    const std::size_t next = end == std::string::npos ? result.standardOutput.size() : end + 1;
    const std::string line = result.standardOutput.substr(start, next - start);
    const bool isTraceLine = line.find(" out ") != std::string::npos ||
                             line.find(" in ") != std::string::npos;
    (isTraceLine ? traceLines : report) += line;
    start = next;
  }
  EXPECT_EQ(report, OutputEndingInPause(testing_support::kDefaultSimulatedReport));
  const fs::path rest = staged.Folder().Write("rest", traceLines);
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

// A reader of the trace that goes away ends the run as it ends any program
// that writes to it, by SIGPIPE: a trace FIFO whose reader stops, the trace
// on standard output into a pipe that closes. The shell gives 128 + 13.
struct GoneReaderCase : testing_support::NamedCase {
  const char* trace;
  const char* shellCommand;  ///< runs the program, "$0"
};

class TraceWhoseReaderGoesAway : public ::testing::TestWithParam<GoneReaderCase> {};

TEST_P(TraceWhoseReaderGoesAway, EndsTheRunBySigpipe) {
  const StagedProgram staged(QUORVIN_SIM_LIBRARY);
  ASSERT_EQ(mkfifo((staged.Folder().Path() / "trace.fifo").c_str(), 0600), 0);
  ProgramRun run = staged.NewRun();
  run.command = {"bash", "-c", GetParam().shellCommand, staged.ProgramPath().string()};
  run.environment = {{"QUORVIN_TRACE", GetParam().trace}};
  run.workingDirectory = staged.Folder().Path();
  EXPECT_EQ(testing_support::RunProgram(run).exitCode, 128 + SIGPIPE);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, TraceWhoseReaderGoesAway,
    ::testing::Values(GoneReaderCase{"Fifo", "trace.fifo",
                                     "head -c 1 trace.fifo >/dev/null & \"$0\"; status=$?;"
                                     " wait; exit $status"},
                      GoneReaderCase{"StandardOutputPipe", "/dev/stdout",
                                     "\"$0\" | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}"}),
    testing_support::CaseName{});

}  // namespace
