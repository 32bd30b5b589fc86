// SPDX-License-Identifier: MIT

#pragma once

// A stand-in for open, ioctl and close that records each call as a line such
// as "PPWDATA 55", answers register reads and the device's port number from
// its own fields, and fails the call of a chosen name with a chosen errno.

#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "portio/ppdev/DeviceCalls.h"

namespace fake {

class DeviceCalls : public ppdev::DeviceCalls {
 public:
  std::vector<std::string> calls;
  std::set<int> openDescriptors;
  /// The call that fails ("open", "PPCLAIM", "PPWCONTROL", ...), and how.
  std::string failingCall;
  int failingError = 0;
  unsigned char data = 0x00;
  unsigned char status = 0x87;
  unsigned char control = 0x09;
  /// The port number the device stands for.
  int portNumber = 0;
  /// Whether a write sets what the data or control register reads back, as on
  /// a port; otherwise reads give the fields above, whatever was written.
  bool latchesWrites = false;

  int Open(const std::string& path, int& error) override {
    calls.push_back("open " + path);
    if (failingCall == "open") {
      error = failingError;
      return -1;
    }
    openDescriptors.insert(kDescriptor);
    return kDescriptor;
  }

  int Control(int descriptor, unsigned long request, void* argument) override {
    std::string call = RequestName(request);
    if (descriptor != kDescriptor || openDescriptors.count(descriptor) == 0) {
      call += " on a closed descriptor";
    }
    auto* const byte = static_cast<unsigned char*>(argument);
    if (request == PPWDATA || request == PPWCONTROL) {
      call += " " + HexByte(*byte);
    } else if (request == PPDATADIR) {
      call += " " + std::to_string(*static_cast<int*>(argument));
    }
    calls.push_back(call);
    if (RequestName(request) == failingCall) {
      return failingError;
    }
    if (latchesWrites && request == PPWDATA) {
      data = *byte;
    } else if (latchesWrites && request == PPWCONTROL) {
      control = *byte;
    } else if (request == PPRDATA) {
      *byte = data;
    } else if (request == PPRSTATUS) {
      *byte = status;
    } else if (request == PPRCONTROL) {
      *byte = control;
    }
    return 0;
  }

  int PortNumber(int descriptor) override {
    return openDescriptors.count(descriptor) != 0 ? portNumber : -1;
  }

  void Close(int descriptor) override {
    calls.push_back("close");
    openDescriptors.erase(descriptor);
  }

  static std::string HexByte(unsigned int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFU);
    return text;
  }

 private:
  static constexpr int kDescriptor = 7;

  static std::string RequestName(unsigned long request) {
    switch (request) {
      case PPEXCL:
        return "PPEXCL";
      case PPCLAIM:
        return "PPCLAIM";
      case PPRELEASE:
        return "PPRELEASE";
      case PPDATADIR:
        return "PPDATADIR";
      case PPWDATA:
        return "PPWDATA";
      case PPRDATA:
        return "PPRDATA";
      case PPWCONTROL:
        return "PPWCONTROL";
      case PPRCONTROL:
        return "PPRCONTROL";
      case PPRSTATUS:
        return "PPRSTATUS";
      default:
        return "request " + std::to_string(request);
    }
  }
};

}  // namespace fake
