// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The binary contract of a port I/O library named "io": how its entry points
// are called. The program and every library that stands in for the port share
// this one header.
//
// Port addresses and byte values travel as 32-bit integers holding the
// sign-extended 16-bit address and 8-bit value. A library that declares them
// as 16-bit and 8-bit parameters reads the same bits.

#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
// 32-bit Windows: the callee-cleans convention of the system libraries.
#define PORTIO_CALL __stdcall
#else
#define PORTIO_CALL
#endif

#if defined(_WIN32)
#define PORTIO_EXPORT __declspec(dllexport)
#else
#define PORTIO_EXPORT __attribute__((visibility("default")))
#endif

namespace portio {

using PortOutProc = void(PORTIO_CALL*)(std::int32_t port, std::int32_t value);
using PortInProc = std::int32_t(PORTIO_CALL*)(std::int32_t port);

/// Widens a 16-bit port address the way the contract passes it.
constexpr std::int32_t PortArgument(int port) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(port & 0xFFFF));
}

/// Widens a byte value the way the contract passes it.
constexpr std::int32_t ByteArgument(unsigned int value) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace portio
