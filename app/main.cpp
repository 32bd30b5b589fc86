#include "app/StandardConsole.h"
#include "app/TestRun.h"
#include "driver/Quorvin.h"

// Arguments are ignored: the tool has no settings.
int main() {
  StandardConsole console;
  // The driver keeps the port library loaded until the process ends.
  return RunTest(new Quorvin(kBasePort), console);
}
