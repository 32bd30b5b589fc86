// SPDX-License-Identifier: MIT

#pragma once

// The flash chip's JEDEC-style software commands: each begins with two unlock
// cycles and ends with a command byte written to the first unlock address.

constexpr unsigned int kUnlockAddress1 = 0x5555;
constexpr unsigned int kUnlockAddress2 = 0x2AAA;
constexpr unsigned char kUnlockByte1 = 0xAA;
constexpr unsigned char kUnlockByte2 = 0x55;

/// Enters identification mode, in which low addresses read the chip's
/// identification and block protection bytes.
constexpr unsigned char kCommandIdentificationEntry = 0x90;
/// Leaves identification mode for normal array reads.
constexpr unsigned char kCommandIdentificationExit = 0xF0;
/// First command byte of the six-cycle sequence; a second unlock follows.
constexpr unsigned char kCommandSetup = 0x80;
/// Second command byte of the six-cycle sequence.
constexpr unsigned char kCommandBlockLock = 0x40;

/// Identification bytes: manufacturer and device.
constexpr unsigned int kManufacturerIdAddress = 0x00000;
constexpr unsigned int kDeviceIdAddress = 0x00001;
/// Protection status of the bottom and the top block, read in
/// identification mode.
constexpr unsigned int kBottomBlockStatusAddress = 0x00002;
constexpr unsigned int kTopBlockStatusAddress = 0x3FFF2;
