// SPDX-License-Identifier: MIT
//
// Every line by which the Windows hardware library stops a run, for each
// bitness, as the pure functions make it: checked here on every system, and
// under wine once more through the program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portio/inpout/FailureMessages.h"

namespace {

using Cause = inpout::LoadFailure::Cause;

// Fills in a failure record by hand for each cause, turns it into text and compares the whole
// line, so a change to a single word or space fails the test. The records start from a shared
// helper, and each test case adds the details its cause needs, such as folders or an error number.
// The message for an unknown register is checked separately, from plain numbers.
constexpr const char* kPrefix = "io (parallel port): ";

// Sets what the cases have in common: cause, bitness and a path whose file name follows the
// bitness. Details belonging to one cause are left for the caller to add.
inpout::LoadFailure Failure(Cause cause, int programBits) {
  inpout::LoadFailure failure;
  failure.cause = cause;
  failure.programBits = programBits;
  failure.path =
      programBits == 64 ? "C:\\tools\\quorvin\\inpoutx64.dll" : "C:\\tools\\quorvin\\inpout32.dll";
  return failure;
}

// Pairs a failure with its expected text. The prefix is left out here and joined on when
// comparing.
struct LineCase {
  inpout::LoadFailure failure;
  std::string line;  ///< after the prefix
};

TEST(InpOutFailureMessages, SayWhatWentWrongAndWhatToDo) {
  // The number of folders picks the wording: two give "is in neither A nor B", one gives "is not
  // in A". Folders are printed as given, with their closing backslash.
  inpout::LoadFailure notFound = Failure(Cause::NotFound, 64);
  notFound.folders = {"C:\\tools\\quorvin\\", "C:\\windows\\system32\\"};
  inpout::LoadFailure notFoundInOne = Failure(Cause::NotFound, 32);
  notFoundInOne.folders = {"C:\\tools\\quorvin\\"};
  inpout::LoadFailure loadError = Failure(Cause::LoadError, 32);
  // Printed in decimal, exactly as stored.
  loadError.error = 1114;
  inpout::LoadFailure missing = Failure(Cause::MissingEntryPoint, 64);
  missing.entryPoint = "Inp32";
  // Memory integrity keeps the driver out however often it is installed.
  inpout::LoadFailure blocked = Failure(Cause::DriverNotOpen, 64);
  // The cause stays DriverNotOpen; this flag alone swaps the short advice for the longer one. The
  // unflagged case just before it in the table expects the short form.
  blocked.memoryIntegrityOn = true;
  // For WrongBitness the DLL's bitness is the opposite of the program's: programBits 64 gives "is
  // a 32-bit DLL", and 32 gives "is a 64-bit DLL". The advice then asks for the file matching the
  // program.
  const LineCase cases[] = {
      {notFound,
       "inpoutx64.dll is in neither C:\\tools\\quorvin\\ nor C:\\windows\\system32\\; this 64-bit "
       "program drives the parallel port through InpOut: put InpOut's inpoutx64.dll beside it "
       "(inpout32.dll is for the 32-bit program)"},
      {notFoundInOne,
       "inpout32.dll is not in C:\\tools\\quorvin\\; this 32-bit program drives the parallel "
       "port through InpOut: put InpOut's inpout32.dll beside it (inpoutx64.dll is for the "
       "64-bit program)"},
      {Failure(Cause::WrongBitness, 64),
       "C:\\tools\\quorvin\\inpoutx64.dll is a 32-bit DLL, which this 64-bit program cannot "
       "load; put InpOut's 64-bit inpoutx64.dll there"},
      {Failure(Cause::WrongBitness, 32),
       "C:\\tools\\quorvin\\inpout32.dll is a 64-bit DLL, which this 32-bit program cannot "
       "load; put InpOut's 32-bit inpout32.dll there"},
      {Failure(Cause::NotADll, 32),
       "C:\\tools\\quorvin\\inpout32.dll is not a DLL; put InpOut's 32-bit inpout32.dll there"},
      {loadError,
       "cannot load C:\\tools\\quorvin\\inpout32.dll (Windows error 1114); put InpOut's 32-bit "
       "inpout32.dll there"},
      {missing,
       "C:\\tools\\quorvin\\inpoutx64.dll has no entry point Inp32, so it is not InpOut's "
       "inpoutx64.dll; put InpOut's 64-bit inpoutx64.dll there"},
      {Failure(Cause::DriverNotOpen, 64),
       "InpOut's driver is not installed or not running (C:\\tools\\quorvin\\inpoutx64.dll says "
       "it is not open); run InpOut's InstallDriver.exe once as administrator, then start the "
       "program again"},
      {blocked,
       "InpOut's driver is not installed or not running (C:\\tools\\quorvin\\inpoutx64.dll says "
       "it is not open); Windows blocks InpOut's driver while Memory integrity is on, as it is "
       "here: to keep it on, start this PC from the tool's live USB stick instead, which drives "
       "the port with Memory integrity left on; else turn it off in Windows Security, Device "
       "security, Core isolation details, restart Windows, run InpOut's InstallDriver.exe once as "
       "administrator, then start the program again (Memory integrity goes back on only once "
       "InpOut's driver is removed)"},
  };
  for (const LineCase& c : cases) {
    // A mismatch does not end the loop, so one run reports every line that differs.
    EXPECT_EQ(inpout::LoadFailureMessage(c.failure), kPrefix + c.line);
  }
}

// 0x37B is one past the control register at 0x37A, the nearest address above the three accepted.
TEST(InpOutFailureMessages, AnotherPortNamesTheProgramsRegistersAndTheBase) {
  // The first argument is the address the program asked for, the second the base its registers are
  // moved to. The text keeps the program's own 0x378 to 0x37A and names 0xD010 only as the place
  // they are driven.
  EXPECT_EQ(inpout::NoRegisterMessage(0x37B, 0xD010),
            std::string(kPrefix) +
                "port 0x37B is none of the program's registers (0x378 data, 0x379 status and "
                "0x37A control, driven on the port at 0xD010); the run stops here");
}

}  // namespace
