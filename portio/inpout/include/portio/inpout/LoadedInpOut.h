// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>

#include "portio/inpout/InpOutCalls.h"

namespace inpout {

/// InpOut itself: its DLL looked for by full path in the program's folder,
/// then in the system folder, never in the current directory, where anyone
/// may leave a DLL of that name. The first folder that holds the file is the
/// one used, as the program finds io.dll: a file there that does not load is
/// not passed over for another one.
///
/// Once ready, InpOut stays loaded until the process ends: this object ends
/// with io.dll's other statics, while Windows unloads io.dll, where no DLL may
/// be released (and InpOut, loaded after io.dll, is unloaded before it).
class LoadedInpOut : public InpOutCalls {
 public:
  LoadedInpOut() = default;
  LoadedInpOut(const LoadedInpOut&) = delete;
  LoadedInpOut& operator=(const LoadedInpOut&) = delete;

  std::optional<LoadFailure> Open() override;
  void Out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t In(std::uint16_t port) override;

 private:
  // InpOut's own declarations: 16-bit port and data, the callee-cleans
  // convention of the system libraries, exported under these plain names.
  using Out32Function = void(__stdcall*)(short port, short data);
  using Inp32Function = short(__stdcall*)(short port);
  using DriverOpenFunction = int(__stdcall*)();

  /// Gives back a DLL that was loaded but is not InpOut, or whose driver is
  /// not open.
  void Release();

  void* library = nullptr;
  Out32Function out32 = nullptr;
  Inp32Function inp32 = nullptr;
};

}  // namespace inpout
