// SPDX-License-Identifier: MIT
//
// The runner starts the probe program only when the run names the port
// library it loads and the program's own search finds that one first: a run
// that names none, or another, could drive a real parallel port. A refused
// run never starts, so it leaves no trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "NamedCase.h"
#include "ProgramRunner.h"
#include "StagedProgram.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PortLibrary;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::StagedProgram;

struct RefusalCase : testing_support::NamedCase {
  fs::path staged;  ///< the library staged beside the program; empty: none
  std::function<void(ProgramRun&)> change;
};

class PortLibraryRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PortLibraryRefusal, StartsNothing) {
  const RefusalCase& c = GetParam();
  const StagedProgram staged(c.staged);
  ProgramRun run = staged.NewRun();
  run.environment = {{"QUORVIN_TRACE", staged.TracePath().string()}};
  c.change(run);
  const ProgramResult result = testing_support::RunProgram(run);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_EQ(result.standardError.rfind("refused: ", 0), 0U) << result.standardError;
  EXPECT_FALSE(fs::exists(staged.TracePath())) << "the program ran";
}

std::vector<RefusalCase> RefusedRuns() {
  std::vector<RefusalCase> cases = {
      {{"NamesNone"},
       QUORVIN_SIM_LIBRARY,
       [](ProgramRun& run) { run.portLibrary = PortLibrary::NotLoaded(); }},
      {{"NamesAnotherThanItFinds"},
       QUORVIN_SIM_LIBRARY,
       [](ProgramRun& run) { run.portLibrary = PortLibrary::File(QUORVIN_SIM_WITHOUT_PORT_OUT); }},
      {{"NamesNoneWhereOneIsFound"},
       QUORVIN_SIM_LIBRARY,
       [](ProgramRun& run) { run.portLibrary = PortLibrary::Missing(); }},
      {{"NamesOneWhereNoneIsFound"},
       {},
       [](ProgramRun& run) { run.portLibrary = PortLibrary::File(QUORVIN_SIM_LIBRARY); }},
      {{"SetsTheLibraryPathAsASetting"}, QUORVIN_SIM_LIBRARY, [](ProgramRun& run) {
         run.environment.emplace_back("LD_LIBRARY_PATH",
                                      fs::path(QUORVIN_SIM_LIBRARY).parent_path().string());
       }}};
#if !defined(_WIN32)
  // The program of the build tree finds the parallel port's library beside
  // it: naming the simulator does not make it load that one.
  cases.push_back(
      {{"TheBuildTreeProgramNamingTheSimulator"}, QUORVIN_SIM_LIBRARY, [](ProgramRun& run) {
         run.command = {QUORVIN_PROGRAM};
         run.portLibrary = PortLibrary::File(QUORVIN_SIM_LIBRARY);
       }});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Runs, PortLibraryRefusal, ::testing::ValuesIn(RefusedRuns()),
                         testing_support::CaseName{});

}  // namespace
