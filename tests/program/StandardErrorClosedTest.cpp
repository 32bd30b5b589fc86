// SPDX-License-Identifier: MIT
//
// The built program started with standard error closed, on a
// pseudo-terminal: while it waits in its closing pause, its descriptor 2 is
// the null device, so that nothing it or its port library opens can take
// that place and receive its messages.

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Pseudoterminal.h"
#include "StagedProgram.h"
#include "TerminalProcess.h"

namespace {

using testing_support::ExitedWith;
using testing_support::ProgramBody;
using testing_support::Pseudoterminal;
using testing_support::StagedProgram;
using testing_support::TerminalProcess;

/// What descriptor `descriptor` of process `process` is open on; empty when
/// it is closed.
std::string OpenOn(pid_t process, int descriptor) {
  const std::string link = "/proc/" + std::to_string(process) + "/fd/" + std::to_string(descriptor);
  std::array<char, 256> target{};
  const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
  return length < 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(length));
}

TEST(ProgramStartUp, GivesAClosedStandardErrorTheNullDevice) {
  // No port library beside it: the program says so and pauses.
  const StagedProgram staged;
  Pseudoterminal terminal;
  ASSERT_TRUE(terminal.IsOpen());
  const TerminalProcess::Body program = ProgramBody(staged.NewRun());
  TerminalProcess process(terminal, [program] {
    close(STDERR_FILENO);
    program();
  });
  ASSERT_TRUE(process.Started());
  ASSERT_TRUE(terminal.WaitForOutput("Press any key")) << "shown: " << terminal.Output();

  EXPECT_EQ(OpenOn(process.Process(), STDERR_FILENO), "/dev/null");
  EXPECT_EQ(OpenOn(process.Process(), STDOUT_FILENO), OpenOn(process.Process(), STDIN_FILENO))
      << "input and output stay on the terminal";
  terminal.Type("k");
  EXPECT_EQ(process.End(), ExitedWith(1));
}

}  // namespace
