// SPDX-License-Identifier: MIT
//
// The thirteen entry points of an "io" library, the same in every library:
// each library supplies only its PortBackend. The program calls PortOut and
// PortIn; the others work on the same port for any other caller. Builds for
// tests leave out one entry point by defining PORTIO_OMIT_<NAME>.

#include <cstdlib>
#include <string>

#include "portio/PortIoAbi.h"
#include "portio/common/EndRun.h"
#include "portio/common/PortBackend.h"
#include "portio/common/SettingValue.h"
#include "portio/common/TraceSession.h"

namespace {

portio::TraceSession& Trace() {
  static portio::TraceSession trace;
  return trace;
}

// The trace, when QUORVIN_TRACE names one, is opened only once the port is
// ready: a setting of the library that stops the run, or a port it cannot
// reach, leaves whatever the trace path held untouched. A trace path that
// cannot be written stops the run before the first access.
void StartTrace() {
  const char* const path = std::getenv(portio::kTraceSetting);
  if (!portio::SettingIsSet(path)) {
    return;
  }
  std::string error;
  if (!Trace().Start(path, error)) {
    portio::EndRun(error);
  }
}

portio::PortBackend& OpenPort(std::uint16_t firstPort) {
  portio::PortBackend& backend = portio::ActiveBackend();
  backend.Prepare(firstPort);
  StartTrace();
  return backend;
}

portio::PortBackend& Port(std::uint16_t port) {
  static portio::PortBackend& backend = OpenPort(port);
  return backend;
}

// An access the trace cannot show stops the run right after it.
void Traced(portio::AccessDirection direction, std::uint16_t port, std::uint8_t value) {
  std::string error;
  if (!Trace().Record(direction, port, value, error)) {
    portio::EndRun(error);
  }
}

std::uint16_t PortAddress(std::int32_t port) { return static_cast<std::uint16_t>(port & 0xFFFF); }

void WriteByte(std::uint16_t port, std::uint8_t value) {
  portio::PortBackend& backend = Port(port);
  backend.Write(port, value);
  Traced(portio::AccessDirection::Write, port, value);
}

std::uint8_t ReadByte(std::uint16_t port) {
  portio::PortBackend& backend = Port(port);
  const std::uint8_t value = backend.Read(port);
  Traced(portio::AccessDirection::Read, port, value);
  return value;
}

// Wider accesses go to consecutive byte ports, lowest byte first.
void WriteBytes(std::uint16_t port, std::int32_t value, int count) {
  for (int i = 0; i < count; ++i) {
    WriteByte(static_cast<std::uint16_t>(port + i),
              static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
  }
}

std::int32_t ReadBytes(std::uint16_t port, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    value |= static_cast<std::uint32_t>(ReadByte(static_cast<std::uint16_t>(port + i))) << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

std::uint8_t Bit(std::int32_t bit) { return static_cast<std::uint8_t>(1U << (bit & 7)); }

}  // namespace

extern "C" {

#ifndef PORTIO_OMIT_PORT_OUT
PORTIO_EXPORT void PORTIO_CALL PortOut(std::int32_t port, std::int32_t value) {
  WriteByte(PortAddress(port), static_cast<std::uint8_t>(value & 0xFF));
}
#endif

PORTIO_EXPORT void PORTIO_CALL PortWordOut(std::int32_t port, std::int32_t value) {
  WriteBytes(PortAddress(port), value, 2);
}

PORTIO_EXPORT void PORTIO_CALL PortDWordOut(std::int32_t port, std::int32_t value) {
  WriteBytes(PortAddress(port), value, 4);
}

#ifndef PORTIO_OMIT_PORT_IN
PORTIO_EXPORT std::int32_t PORTIO_CALL PortIn(std::int32_t port) {
  return ReadByte(PortAddress(port));
}
#endif

PORTIO_EXPORT std::int32_t PORTIO_CALL PortWordIn(std::int32_t port) {
  return ReadBytes(PortAddress(port), 2);
}

PORTIO_EXPORT std::int32_t PORTIO_CALL PortDWordIn(std::int32_t port) {
  return ReadBytes(PortAddress(port), 4);
}

PORTIO_EXPORT void PORTIO_CALL SetPortBit(std::int32_t port, std::int32_t bit) {
  const std::uint16_t address = PortAddress(port);
  WriteByte(address, static_cast<std::uint8_t>(ReadByte(address) | Bit(bit)));
}

PORTIO_EXPORT void PORTIO_CALL ClrPortBit(std::int32_t port, std::int32_t bit) {
  const std::uint16_t address = PortAddress(port);
  WriteByte(address, static_cast<std::uint8_t>(ReadByte(address) & ~Bit(bit)));
}

PORTIO_EXPORT void PORTIO_CALL NotPortBit(std::int32_t port, std::int32_t bit) {
  const std::uint16_t address = PortAddress(port);
  WriteByte(address, static_cast<std::uint8_t>(ReadByte(address) ^ Bit(bit)));
}

PORTIO_EXPORT std::int32_t PORTIO_CALL GetPortBit(std::int32_t port, std::int32_t bit) {
  return (ReadByte(PortAddress(port)) & Bit(bit)) != 0 ? 1 : 0;
}

/// Shifts the register right by one, `bit` entering at the top.
PORTIO_EXPORT void PORTIO_CALL RightPortShift(std::int32_t port, std::int32_t bit) {
  const std::uint16_t address = PortAddress(port);
  const unsigned int top = bit != 0 ? 0x80U : 0U;
  WriteByte(address,
            static_cast<std::uint8_t>((static_cast<unsigned int>(ReadByte(address)) >> 1) | top));
}

/// Shifts the register left by one, `bit` entering at the bottom.
PORTIO_EXPORT void PORTIO_CALL LeftPortShift(std::int32_t port, std::int32_t bit) {
  const std::uint16_t address = PortAddress(port);
  const unsigned int bottom = bit != 0 ? 1U : 0U;
  WriteByte(address, static_cast<std::uint8_t>(
                         ((static_cast<unsigned int>(ReadByte(address)) << 1) | bottom) & 0xFFU));
}

#ifndef PORTIO_OMIT_IS_DRIVER_INSTALLED
PORTIO_EXPORT std::int32_t PORTIO_CALL IsDriverInstalled() { return 1; }
#endif

}  // extern "C"
