// SPDX-License-Identifier: MIT
//
// The hardware library's line for a port it cannot reach, on a machine that
// has no such port: the library's own port code, with the kernel's answers
// stood in for. The ports the kernel lists are written as a /proc tree in the
// current folder, USB printer devices as a /dev tree beside it, and one
// system call fails with a chosen errno; the program
// then makes the tool's first accesses and prints what the library would
// print, on standard error, and exits 1 as the library does.
//
//   ppdev-failure-line [--listed N=BASE]... [--usb-printer NAME]... [--fail CALL ERRNO]
//                      [--port-number N]
//
// CALL is open, PPEXCL, PPCLAIM, PPDATADIR or PPWCONTROL; ERRNO a name such
// as EACCES. QUORVIN_PARPORT is read from the environment, as the library
// reads it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FakeDeviceCalls.h"
#include "portio/ppdev/DeviceLookup.h"
#include "portio/ppdev/ParportBackend.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kErrors = {
    {"ENOENT", ENOENT}, {"EACCES", EACCES}, {"ENXIO", ENXIO},
    {"EBUSY", EBUSY},   {"ENOTTY", ENOTTY}, {"EIO", EIO},
    {"ENODEV", ENODEV},
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "ppdev-failure-line: %s\nusage: ppdev-failure-line [--listed N=BASE]... "
               "[--usb-printer NAME]... [--fail CALL ERRNO] [--port-number N]\n",
               why);
  std::exit(2);
}

// <root>/sys/dev/parport/parport<N>/base-addr, the base in decimal as the
// kernel writes it.
void ListPort(const fs::path& root, const std::string& entry) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string::npos) {
    Usage("--listed takes N=BASE");
  }
  const fs::path folder =
      root / "sys/dev/parport" / ("parport" + entry.substr(0, equals));
  fs::create_directories(folder);
  std::ofstream(folder / "base-addr")
      << std::stoul(entry.substr(equals + 1), nullptr, 0) << "\t0\n";
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path procRoot = fs::current_path() / "proc";
  const fs::path devRoot = fs::current_path() / "dev";
  fs::create_directories(procRoot);
  fake::DeviceCalls calls;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--listed" && i + 1 < argc) {
      ListPort(procRoot, argv[++i]);
    } else if (option == "--usb-printer" && i + 1 < argc) {
      fs::create_directories(devRoot / "usb");
      std::ofstream(devRoot / "usb" / argv[++i]);
    } else if (option == "--fail" && i + 2 < argc) {
      calls.failingCall = argv[++i];
      const auto error = kErrors.find(argv[++i]);
      if (error == kErrors.end()) {
        Usage("unknown errno name");
      }
      calls.failingError = error->second;
    } else if (option == "--port-number" && i + 1 < argc) {
      calls.portNumber = std::atoi(argv[++i]);
    } else {
      Usage("unknown option");
    }
  }

  ppdev::ParportBackend port(
      calls,
      [&procRoot, &devRoot](std::uint16_t base) {
        return ppdev::ChooseDevice(base, std::getenv(ppdev::kDeviceSetting), procRoot, devRoot);
      },
      [](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(1);
      });
  // The tool's first accesses: the three registers reset.
  port.Prepare(0x378);
  port.Write(0x378, 0x00);
  port.Write(0x379, 0x00);
  port.Write(0x37A, 0x09);
  return 0;
}
