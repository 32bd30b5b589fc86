// SPDX-License-Identifier: MIT
//
// Every port library keeps one rule for where it answers: the three registers
// of the port it drives, and for any other port a stopped run; and it gives
// those registers one meaning. The simulated programmer, the parallel port
// through ppdev and the one through InpOut against the same tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeDeviceCalls.h"
#include "FakeInpOut.h"
#include "NamedCase.h"
#include "portio/common/PortBackend.h"
#include "portio/inpout/InpOutBackend.h"
#include "portio/ppdev/ParportBackend.h"
#include "portio/sim/SimulatedPortBackend.h"

namespace {

/// One port library's backend, with the stops it asked for.
struct Library {
  fake::DeviceCalls calls;  // the ppdev library's kernel, which outlives its backend
  fake::InpOut inpOut;      // the InpOut library's DLL, likewise
  std::vector<std::string> stops;
  std::unique_ptr<portio::PortBackend> backend;

  /// Every call that went below the backend, to a kernel or a DLL.
  std::size_t CallsBelow() const { return calls.calls.size() + inpOut.accesses.size(); }
};

struct LibraryCase : testing_support::NamedCase {
  std::function<void(Library&)> make;
};

void MakeSimulated(Library& library) {
  library.backend = std::make_unique<sim::SimulatedPortBackend>(
      sim::SimSettings{},
      [&library](const std::string& message) { library.stops.push_back(message); });
}

void MakeParport(Library& library) {
  // The kernel's port holds what is written to its data and control
  // registers.
  library.calls.latchesWrites = true;
  library.backend = std::make_unique<ppdev::ParportBackend>(
      library.calls,
      [](std::uint16_t base) {
        ppdev::DeviceChoice choice;
        choice.outcome = ppdev::DeviceChoice::Outcome::ListedAtBase;
        choice.base = base;
        choice.device = "/dev/parport0";
        return choice;
      },
      [&library](const std::string& message) { library.stops.push_back(message); });
}

void MakeInpOut(Library& library) {
  library.backend = std::make_unique<inpout::InpOutBackend>(
      library.inpOut, nullptr,
      [&library](const std::string& message) { library.stops.push_back(message); });
}

/// The port accessed after the first access at 0x378, and whether the
/// library must stop the run there.
struct PortRule {
  std::uint16_t port;
  bool stops;
};

const PortRule kRules[] = {
    {0x378, false}, {0x379, false}, {0x37A, false},  // data, status, control
    {0x37B, true},                                   // the address after control
    {0x377, true},                                   // the address below the base
    {0x278, true},  {0x27A, true},                   // another port's registers
    {0x3BC, true},  {0x0000, true}, {0xFFFF, true},
};

class PortContract : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(PortContract, AnswersAtItsThreeRegistersAndStopsTheRunElsewhere) {
  for (const PortRule& rule : kRules) {
    for (const bool write : {true, false}) {
      Library library;
      GetParam().make(library);
      library.backend->Write(0x378, 0x00);
      ASSERT_TRUE(library.stops.empty());
      if (write) {
        library.backend->Write(rule.port, 0x55);
      } else {
        library.backend->Read(rule.port);
      }
      EXPECT_EQ(library.stops.size(), rule.stops ? 1U : 0U)
          << (write ? "write to 0x" : "read of 0x") << std::hex << rule.port;
      if (rule.stops && !library.stops.empty()) {
        char port[8];
        std::snprintf(port, sizeof port, "0x%X", static_cast<unsigned int>(rule.port));
        EXPECT_NE(library.stops.front().find(port), std::string::npos)
            << library.stops.front() << " does not name the port";
        // Once stopped, nothing more reaches the port.
        const std::size_t callsBelow = library.CallsBelow();
        library.backend->Write(0x378, 0x01);
        EXPECT_EQ(library.backend->Read(0x378), 0xFF);
        EXPECT_EQ(library.CallsBelow(), callsBelow);
        EXPECT_EQ(library.stops.size(), 1U);
      }
    }
  }
}

// The data register reads back the byte written to it, as does the control
// register for the four lines the programmer uses; the status register is an
// input, and a write to it changes no register.
TEST_P(PortContract, GivesEachRegisterItsOneMeaning) {
  Library library;
  GetParam().make(library);
  portio::PortBackend& port = *library.backend;
  for (const auto& [data, control] :
       std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0x5A, 0x05}, {0xA5, 0x0A}}) {
    port.Write(0x378, data);
    port.Write(0x37A, control);
    EXPECT_EQ(port.Read(0x378), data);
    EXPECT_EQ(port.Read(0x37A), control);
  }
  const std::uint8_t status = port.Read(0x379);
  port.Write(0x379, static_cast<std::uint8_t>(~status));
  EXPECT_EQ(port.Read(0x379), status);
  EXPECT_EQ(port.Read(0x378), 0xA5);
  EXPECT_EQ(port.Read(0x37A), 0x0A);
  EXPECT_TRUE(library.stops.empty());
}

INSTANTIATE_TEST_SUITE_P(Libraries, PortContract,
                         ::testing::Values(LibraryCase{{"Simulated"}, MakeSimulated},
                                           LibraryCase{{"Parport"}, MakeParport},
                                           LibraryCase{{"InpOut"}, MakeInpOut}),
                         testing_support::CaseName{});

}  // namespace
