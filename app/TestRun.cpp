// SPDX-License-Identifier: MIT

#include "app/TestRun.h"

#include "app/Console.h"
#include "app/ProbeReport.h"
#include "chip/FlashChip.h"
#include "chip/Probes.h"
#include "driver/ProgrammerDriver.h"

int RunTest(ProgrammerDriver* driver, Console& console) {
  // The chip is only a view of the driver: it ends with the run, whichever
  // way the run ends, and leaves the driver and the port as they are.
  FlashChip chip(driver);
  const int status = chip.Initialize();
  if (status == kHardwareTestFailed) {
    console.Write("H/W test failed!\n");
    console.Pause();
    return 1;
  }
  if (status == kPortLibraryUnusable) {
    console.Write("IO driver is not initialized!\n");
    console.Pause();
    return 1;
  }
  if (status == kProgrammerReady) {
    console.Write("Initialized - OK\n");
  }

  // Each line is out before the next probe starts; the probes run only in
  // this order, each relying on the chip state the one before left.
  console.Write("\n");
  const ProbeResult identification = Probe1(chip);
  console.Write(ProbeReportLine(1, identification));
  console.Write(ProbeReportLine(2, Probe2(chip)));
  console.Write(ProbeReportLine(3, Probe3(chip)));
  console.Write("\n");
  // Said before the pause, so that a user whose console closes with the key
  // reads it; the report itself stays exactly as it is.
  const std::string noChip = NoChipAnsweredMessage(identification);
  if (!noChip.empty()) {
    console.WriteMessage(noChip);
  }
  console.Pause();
  return 0;
}
