// SPDX-License-Identifier: MIT

#include "portio/ppdev/ParportDevice.h"

// The ppdev requests are built with the ioctl macros.
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace ppdev {

ParportDevice::ParportDevice(DeviceCalls& deviceCalls) : calls(deviceCalls) {}

ParportDevice::~ParportDevice() { Close(); }

std::optional<OpenFailure> ParportDevice::Open(const std::string& path) {
  Close();
  int error = 0;
  const int opened = calls.Open(path, error);
  if (opened < 0) {
    return OpenFailure{OpenStep::Open, error};
  }
  // Exclusive: a second program on the same port would interleave its signals
  // with ours and corrupt a chip command sequence. The kernel refuses the claim
  // while any other driver (lp) or program has registered for the port.
  if ((error = calls.Control(opened, PPEXCL, nullptr)) != 0) {
    calls.Close(opened);
    return OpenFailure{OpenStep::Exclusive, error};
  }
  if ((error = calls.Control(opened, PPCLAIM, nullptr)) != 0) {
    // ppdev refuses a claim with the same errno whether another driver holds
    // the port or the kernel has no port of the device's number: the number
    // tells the two apart.
    const int portNumber = calls.PortNumber(opened);
    calls.Close(opened);
    return OpenFailure{OpenStep::Claim, error, portNumber};
  }
  // The programmer reads the data lines: the port must drive them.
  int reverse = 0;
  if ((error = calls.Control(opened, PPDATADIR, &reverse)) != 0) {
    calls.Control(opened, PPRELEASE, nullptr);
    calls.Close(opened);
    return OpenFailure{OpenStep::DataDirection, error};
  }
  descriptor = opened;
  return std::nullopt;
}

void ParportDevice::Close() {
  if (descriptor < 0) {
    return;
  }
  calls.Control(descriptor, PPRELEASE, nullptr);
  calls.Close(descriptor);
  descriptor = -1;
}

int ParportDevice::WriteData(std::uint8_t value) {
  unsigned char byte = value;
  return calls.Control(descriptor, PPWDATA, &byte);
}

int ParportDevice::WriteControl(std::uint8_t value) {
  unsigned char byte = value;
  return calls.Control(descriptor, PPWCONTROL, &byte);
}

int ParportDevice::ReadData(std::uint8_t& value) { return ReadRegister(PPRDATA, value); }

int ParportDevice::ReadStatus(std::uint8_t& value) { return ReadRegister(PPRSTATUS, value); }

int ParportDevice::ReadControl(std::uint8_t& value) { return ReadRegister(PPRCONTROL, value); }

int ParportDevice::ReadRegister(unsigned long request, std::uint8_t& value) {
  // The kernel fills in one byte; on failure the caller gets 0, not stale data.
  unsigned char byte = 0;
  const int error = calls.Control(descriptor, request, &byte);
  value = byte;
  return error;
}

}  // namespace ppdev
