// SPDX-License-Identifier: MIT

#include "portio/inpout/FailureMessages.h"

#include <cstdio>
#include <optional>

#include "portio/inpout/PortBase.h"
#include "text/Escaped.h"

namespace inpout {

namespace {

const std::string kPrefix = "io (parallel port): ";

std::string Hex(unsigned int value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// An I/O address as Device Manager shows it: "0378", "D010".
std::string DeviceManagerDigits(unsigned int address) {
  char text[12];
  std::snprintf(text, sizeof text, "%04X", address);
  return text;
}

std::string Bits(int programBits) { return std::to_string(programBits) + "-bit"; }

int OtherBits(int programBits) { return programBits == 64 ? 32 : 64; }

// What every message about the DLL itself ends with: the file to put there.
std::string PutTheRightFile(const LoadFailure& failure) {
  return "put InpOut's " + Bits(failure.programBits) + " " + InpOutFileName(failure.programBits) +
         " there";
}

// "is in neither C:\quorvin\ nor C:\Windows\system32\".
std::string NotInFolders(const std::vector<std::string>& folders) {
  if (folders.size() == 1) {
    return "is not in " + text::ShownName(folders.front());
  }
  std::string text = "is in neither ";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == folders.size() ? " nor " : ", ") + text::ShownName(folders[i]);
  }
  return text;
}

// Memory integrity keeps the driver from loading however often it is
// installed; only with it off does InstallDriver.exe help. The live stick
// runs the tool on the same PC with no Windows driver at all, so it comes
// first. Windows turns Memory integrity back on only once no incompatible
// driver is installed.
std::string DriverAdvice(bool memoryIntegrityOn) {
  const std::string install =
      "run InpOut's InstallDriver.exe once as administrator, then start the program again";
  if (!memoryIntegrityOn) {
    return install;
  }
  return "Windows blocks InpOut's driver while Memory integrity is on, as it is here: to keep it "
         "on, start this PC from the tool's live USB stick instead, which drives the port with "
         "Memory integrity left on; else turn it off in Windows Security, Device security, Core "
         "isolation details, restart Windows, " +
         install + " (Memory integrity goes back on only once InpOut's driver is removed)";
}

}  // namespace

std::string LoadFailureMessage(const LoadFailure& failure) {
  const std::string file = InpOutFileName(failure.programBits);
  const std::string path = text::ShownName(failure.path);
  switch (failure.cause) {
    case LoadFailure::Cause::NotFound:
      return kPrefix + file + " " + NotInFolders(failure.folders) + "; this " +
             Bits(failure.programBits) + " program drives the parallel port through InpOut: put " +
             "InpOut's " + file + " beside it (" + InpOutFileName(OtherBits(failure.programBits)) +
             " is for the " + Bits(OtherBits(failure.programBits)) + " program)";
    case LoadFailure::Cause::WrongBitness:
      return kPrefix + path + " is a " + Bits(OtherBits(failure.programBits)) +
             " DLL, which this " + Bits(failure.programBits) + " program cannot load; " +
             PutTheRightFile(failure);
    case LoadFailure::Cause::NotADll:
      return kPrefix + path + " is not a DLL; " + PutTheRightFile(failure);
    case LoadFailure::Cause::LoadError:
      return kPrefix + "cannot load " + path + " (Windows error " + std::to_string(failure.error) +
             "); " + PutTheRightFile(failure);
    case LoadFailure::Cause::MissingEntryPoint:
      return kPrefix + path + " has no entry point " + failure.entryPoint +
             ", so it is not InpOut's " + file + "; " + PutTheRightFile(failure);
    case LoadFailure::Cause::DriverNotOpen:
      return kPrefix + "InpOut's driver is not installed or not running (" + path +
             " says it is not open); " + DriverAdvice(failure.memoryIntegrityOn);
  }
  return kPrefix + "cannot use " + path;
}

std::string BadBaseMessage(const std::string& value) {
  const std::string setting = std::string(kPortBaseSetting) + "=" + text::QuotedValue(value);
  // Device Manager shows a range's start as four hexadecimal digits without
  // 0x: what a user copies from it is read as it is shown there.
  if (const std::optional<std::uint16_t> base = BaseWithoutPrefix(value)) {
    return kPrefix + setting + " has no 0x; Device Manager writes I/O ranges in hexadecimal " +
           "without it: for a range from " + DeviceManagerDigits(*base) + ", set " +
           kPortBaseSetting + "=" + Hex(*base);
  }
  return kPrefix + setting + " is not the base of a parallel port; give the start of its I/O " +
         "range in Device Manager after 0x, from " + Hex(kLowestBase) + " to " + Hex(kHighestBase) +
         ": for a range from " + DeviceManagerDigits(kProgramBase) + ", set " + kPortBaseSetting +
         "=" + Hex(kProgramBase);
}

std::string NoRegisterMessage(std::uint16_t port, std::uint16_t base) {
  return kPrefix + "port " + Hex(port) + " is none of the program's registers (" +
         Hex(kProgramBase) + " data, " + Hex(kProgramBase + 1U) + " status and " +
         Hex(kProgramBase + 2U) + " control, driven on the port at " + Hex(base) +
         "); the run stops here";
}

}  // namespace inpout
