#include "app/TestRun.h"

#include "app/Console.h"
#include "app/ProbeReport.h"
#include "chip/FlashChip.h"
#include "chip/Probes.h"

namespace {

constexpr int kHardwareTestFailed = 0;
constexpr int kPortLibraryUnusable = -1;
constexpr int kReady = 1;

}  // namespace

int RunTest(ProgrammerDriver* driver, Console& console) {
  // Both objects live on when the run fails; the process ends right after.
  auto* const chip = new FlashChip(driver);
  const int status = chip->Initialize();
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
  if (status == kReady) {
    console.Write("Initialized - OK\n");
  }

  // Each line is out before the next probe starts; the probes run only in
  // this order, each relying on the chip state the one before left.
  console.Write("\n");
  console.Write(ProbeReportLine(1, Probe1(*chip)));
  console.Write(ProbeReportLine(2, Probe2(*chip)));
  console.Write(ProbeReportLine(3, Probe3(*chip)));
  delete chip;
  console.Write("\n");
  console.Pause();
  return 0;
}
