// SPDX-License-Identifier: MIT
//
// How QUORVIN_PORT_BASE is read: only an address, 0x and hexadecimal digits,
// names a base, and every other value is refused with the line that says what
// to set instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "portio/inpout/FailureMessages.h"
#include "portio/inpout/PortBase.h"

namespace {

struct BaseCase {
  const char* setting;
  std::optional<std::uint16_t> base;  ///< the base it names, or none
  const char* line;                   ///< otherwise: the line after the prefix
};

constexpr const char* kPrefix = "io (parallel port): ";

// The line for a value that is no base at all.
#define NOT_A_BASE(shown)                                                                   \
  "QUORVIN_PORT_BASE=\"" shown                                                              \
  "\" is not the base of a parallel port; give the start of "                               \
  "its I/O range in Device Manager after 0x, from 0x100 to 0xFFFD: for a range from 0378, " \
  "set QUORVIN_PORT_BASE=0x378"

// The line for Device Manager's digits, typed as shown there.
#define WITHOUT_PREFIX(shown, digits, base)            \
  "QUORVIN_PORT_BASE=\"" shown                         \
  "\" has no 0x; Device Manager writes I/O ranges in " \
  "hexadecimal without it: for a range from " digits ", set QUORVIN_PORT_BASE=" base

TEST(PortBase, OnlyAnAddressWithItsPrefixNamesABase) {
  const BaseCase cases[] = {
      {nullptr, 0x378, nullptr},
      {"", 0x378, nullptr},
      {"0x378", 0x378, nullptr},
      {"0X378", 0x378, nullptr},
      {"0x0378", 0x378, nullptr},
      {"0xd010", 0xD010, nullptr},
      {"0xD010", 0xD010, nullptr},
      {"0x100", 0x100, nullptr},    // the lowest
      {"0xFFFD", 0xFFFD, nullptr},  // the highest: control is the last port
      // Device Manager's digits: read as decimal, 0378 would be port 0x17A.
      {"0378", std::nullopt, WITHOUT_PREFIX("0378", "0378", "0x378")},
      {"378", std::nullopt, WITHOUT_PREFIX("378", "0378", "0x378")},
      {"0278", std::nullopt, WITHOUT_PREFIX("0278", "0278", "0x278")},
      {"D010", std::nullopt, WITHOUT_PREFIX("D010", "D010", "0xD010")},
      {"d010", std::nullopt, WITHOUT_PREFIX("d010", "D010", "0xD010")},
      {"632", std::nullopt, WITHOUT_PREFIX("632", "0632", "0x632")},
      {"0100", std::nullopt, WITHOUT_PREFIX("0100", "0100", "0x100")},
      // Below the lowest or beyond the highest, with the prefix or without.
      {"0xFF", std::nullopt, NOT_A_BASE("0xFF")},
      {"0x0", std::nullopt, NOT_A_BASE("0x0")},
      {"0xFFFE", std::nullopt, NOT_A_BASE("0xFFFE")},
      {"0x10000", std::nullopt, NOT_A_BASE("0x10000")},
      {"0x10378", std::nullopt, NOT_A_BASE("0x10378")},
      {"FF", std::nullopt, NOT_A_BASE("FF")},
      {"0", std::nullopt, NOT_A_BASE("0")},
      {"FFFE", std::nullopt, NOT_A_BASE("FFFE")},
      {"10378", std::nullopt, NOT_A_BASE("10378")},
      // Not an address as it is written.
      {"0x", std::nullopt, NOT_A_BASE("0x")},
      {"x378", std::nullopt, NOT_A_BASE("x378")},
      {"0x0x378", std::nullopt, NOT_A_BASE("0x0x378")},
      {"-1", std::nullopt, NOT_A_BASE("-1")},
      {"+378", std::nullopt, NOT_A_BASE("+378")},
      {"0x-378", std::nullopt, NOT_A_BASE("0x-378")},
      {"0xD010 ", std::nullopt, NOT_A_BASE("0xD010 ")},
      {" 0xD010", std::nullopt, NOT_A_BASE(" 0xD010")},
      {"0378h", std::nullopt, NOT_A_BASE("0378h")},
      {"LPT1", std::nullopt, NOT_A_BASE("LPT1")},
      {"1\x1b[2J", std::nullopt, NOT_A_BASE("1\\x1b[2J")},
  };
  for (const BaseCase& c : cases) {
    const std::string shown = c.setting != nullptr ? c.setting : "(not set)";
    EXPECT_EQ(inpout::ReadPortBase(c.setting), c.base) << shown;
    if (!c.base) {
      EXPECT_EQ(inpout::BadBaseMessage(c.setting), std::string(kPrefix) + c.line) << shown;
    }
  }
}

}  // namespace
