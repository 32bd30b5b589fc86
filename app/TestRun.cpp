#include "app/TestRun.h"

#include "app/Console.h"
#include "chip/FlashChip.h"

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
  delete chip;
  console.Pause();
  return 0;
}
