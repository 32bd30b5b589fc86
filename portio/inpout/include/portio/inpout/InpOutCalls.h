// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace inpout {

/// The InpOut DLL this build loads: inpout32.dll for a 32-bit program,
/// inpoutx64.dll for a 64-bit one.
constexpr const char* InpOutFileName(int programBits) {
  return programBits == 64 ? "inpoutx64.dll" : "inpout32.dll";
}

/// Why InpOut could not be made ready, with what the user needs to hear.
struct LoadFailure {
  enum class Cause {
    NotFound,           ///< the DLL is in none of `folders`
    WrongBitness,       ///< `path` is a DLL for the other bitness
    NotADll,            ///< `path` is no Windows DLL at all
    LoadError,          ///< Windows would not load `path`: `error`
    MissingEntryPoint,  ///< `path` does not export `entryPoint`
    DriverNotOpen,      ///< IsInpOutDriverOpen said no
  };
  Cause cause = Cause::NotFound;
  int programBits = 32;              ///< the bitness of this program
  std::vector<std::string> folders;  ///< NotFound: the folders looked in, in order
  std::string path;                  ///< the file that was found
  std::string entryPoint;            ///< MissingEntryPoint
  unsigned long error = 0;           ///< LoadError: the Windows error code
  bool memoryIntegrityOn = false;    ///< DriverNotOpen: Windows says Memory integrity is on
};

/// Port I/O through InpOut, behind an interface so that the library's rules
/// can be checked without Windows or a parallel port.
class InpOutCalls {
 public:
  virtual ~InpOutCalls() {}

  /// Loads InpOut, finds its three entry points and asks whether its driver
  /// is open. Nothing on success; otherwise why not, with nothing loaded.
  virtual std::optional<LoadFailure> Open() = 0;

  /// Out32: puts `value` on the I/O port `port`.
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;

  /// Inp32: the byte on the I/O port `port`.
  virtual std::uint8_t In(std::uint16_t port) = 0;
};

}  // namespace inpout
