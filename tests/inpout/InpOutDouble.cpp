// SPDX-License-Identifier: MIT
//
// A stand-in for InpOut's DLL, for the tests: the same three entry points
// under the same plain names and calling convention, with the simulated
// programmer on a parallel port card behind them. Every Out32 and Inp32 is
// written to a log as it happens, so that a test sees exactly which ports the
// hardware io.dll touched, in order, however the run ended.
//
// Settings: INPOUT_DOUBLE_LOG, the log's path ("out D010 09" a line);
// INPOUT_DOUBLE_CARD_BASE, the card's base (0x378 when not set). Builds for
// the variants define INPOUT_DOUBLE_DRIVER_CLOSED (the driver is not open),
// INPOUT_DOUBLE_OMIT_<NAME> (one entry point missing) or
// INPOUT_DOUBLE_REFUSES_TO_LOAD (its start-up fails, so Windows will not load
// it).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef INPOUT_DOUBLE_REFUSES_TO_LOAD
#include <windows.h>
#endif

#include "portio/common/SettingValue.h"
#include "portio/sim/SimSettings.h"
#include "portio/sim/SimulatedFlash.h"
#include "portio/sim/SimulatedProgrammer.h"

#if defined(__i386__)
#define INPOUT_CALL __stdcall
#else
#define INPOUT_CALL
#endif

namespace {

/// What reads back where no card answers: the lines of an undriven bus.
constexpr std::uint8_t kUndrivenBus = 0xFF;

class Card {
 public:
  Card()
      : flash(sim::SimSettings{}.manufacturerId, sim::SimSettings{}.deviceId),
        programmer(flash, std::nullopt) {
    const char* const base = std::getenv("INPOUT_DOUBLE_CARD_BASE");
    if (portio::SettingIsSet(base)) {
      if (const std::optional<unsigned int> parsed = portio::ParseSettingNumber(base, 0xFFFD)) {
        cardBase = static_cast<std::uint16_t>(*parsed);
      }
    }
    const char* const path = std::getenv("INPOUT_DOUBLE_LOG");
    if (portio::SettingIsSet(path)) {
      log = std::fopen(path, "wb");
    }
  }
  ~Card() {
    if (log != nullptr) {
      std::fclose(log);
    }
  }
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  void Out(std::uint16_t port, std::uint8_t value) {
    Log("out", port, value);
    if (OnCard(port)) {
      programmer.Write(ProgrammerPort(port), value);
    }
  }

  std::uint8_t In(std::uint16_t port) {
    const std::uint8_t value = OnCard(port) ? programmer.Read(ProgrammerPort(port)) : kUndrivenBus;
    Log("in", port, value);
    return value;
  }

 private:
  bool OnCard(std::uint16_t port) const { return port >= cardBase && port - cardBase <= 2; }

  std::uint16_t ProgrammerPort(std::uint16_t port) const {
    return static_cast<std::uint16_t>(sim::SimulatedProgrammer::kBasePort + (port - cardBase));
  }

  void Log(const char* direction, std::uint16_t port, std::uint8_t value) {
    if (log != nullptr) {
      std::fprintf(log, "%s %04X %02X\n", direction, static_cast<unsigned int>(port),
                   static_cast<unsigned int>(value));
      std::fflush(log);
    }
  }

  sim::SimulatedFlash flash;
  sim::SimulatedProgrammer programmer;
  std::uint16_t cardBase = sim::SimulatedProgrammer::kBasePort;
  std::FILE* log = nullptr;
};

Card& TheCard() {
  static Card card;
  return card;
}

}  // namespace

extern "C" {

#ifdef INPOUT_DOUBLE_REFUSES_TO_LOAD
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}
#endif

#ifndef INPOUT_DOUBLE_OMIT_OUT32
__declspec(dllexport) void INPOUT_CALL Out32(short port, short data) {
  TheCard().Out(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(data & 0xFF));
}
#endif

#ifndef INPOUT_DOUBLE_OMIT_INP32
__declspec(dllexport) short INPOUT_CALL Inp32(short port) {
  return TheCard().In(static_cast<std::uint16_t>(port));
}
#endif

#ifndef INPOUT_DOUBLE_OMIT_IS_INPOUT_DRIVER_OPEN
__declspec(dllexport) int INPOUT_CALL IsInpOutDriverOpen() {
#ifdef INPOUT_DOUBLE_DRIVER_CLOSED
  return 0;
#else
  return 1;
#endif
}
#endif

}  // extern "C"
