#include "app/CommandLine.h"
#include "app/StandardConsole.h"
#include "app/TestRun.h"
#include "driver/Quorvin.h"
#include "platform/StandardStreams.h"

int main(int argc, char** argv) {
  platform::OpenClosedStandardStreams();
  StandardConsole console;
  switch (ReadRequest(argc, argv)) {
    case Request::ShowHelp:
      console.Write(HelpText());
      return console.Finish(0);
    case Request::ShowVersion:
      console.Write(VersionText());
      return console.Finish(0);
    case Request::RunTest:
      break;
  }
  // The driver keeps the port library loaded until the process ends.
  const int status = RunTest(new Quorvin(kBasePort), console);
  return console.Finish(status);
}
