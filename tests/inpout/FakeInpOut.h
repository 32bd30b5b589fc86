// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "portio/inpout/InpOutCalls.h"

namespace fake {

/// InpOut as a list: every call made to it, in order, over ports that hold
/// the last byte written to them, as a port's data latch and control lines
/// do (a port never written reads as `ports` gives it, else 0x00).
class InpOut : public inpout::InpOutCalls {
 public:
  struct Access {
    bool isWrite;
    std::uint16_t port;
    std::uint8_t value;
    bool operator==(const Access& other) const {
      return isWrite == other.isWrite && port == other.port && value == other.value;
    }
  };

  std::optional<inpout::LoadFailure> Open() override {
    ++opens;
    return failure;
  }
  void Out(std::uint16_t port, std::uint8_t value) override {
    accesses.push_back({true, port, value});
    ports[port] = value;
  }
  std::uint8_t In(std::uint16_t port) override {
    const std::uint8_t value = ports.count(port) != 0 ? ports.at(port) : 0x00;
    accesses.push_back({false, port, value});
    return value;
  }

  /// What Open answers.
  std::optional<inpout::LoadFailure> failure;
  std::map<std::uint16_t, std::uint8_t> ports;
  int opens = 0;
  std::vector<Access> accesses;
};

}  // namespace fake
