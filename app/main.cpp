// SPDX-License-Identifier: MIT

#include "app/CommandLine.h"
#include "app/StandardConsole.h"
#include "app/TestRun.h"
#include "app/ThisPlatform.h"
#include "driver/Quorvin.h"
#include "platform/StandardStreams.h"

namespace {

// The driver keeps the port library loaded until the process ends, so it is
// never destroyed; held here, it stays reachable to the end. Volatile: the
// optimiser would drop a store that nothing reads again, and the driver would
// be lost memory instead.
ProgrammerDriver* volatile portDriver = nullptr;

}  // namespace

int main(int argc, char** argv) {
  platform::OpenClosedStandardStreams();
  // A report that meets a file size limit is a report not written: the
  // program says so and exits 1, as for a full disk.
  platform::FailWritesPastTheSizeLimit();
  StandardConsole console;
  const CommandLineRequest commandLine = ReadRequest(argc, argv, kOptionStarts);
  switch (commandLine.request) {
    case Request::ShowHelp:
      console.Write(HelpText());
      return console.Finish(0, "the help");
    case Request::ShowVersion:
      console.Write(VersionText());
      return console.Finish(0, "the version");
    case Request::RefuseOption:
      console.WriteMessage(OptionRefusal(commandLine.option));
      return kRefusedOptionStatus;  // standard output was left alone
    case Request::RunTest:
      break;
  }
  portDriver = new Quorvin(kBasePort);
  const int status = RunTest(portDriver, console);
  return console.Finish(status, "the report");
}
