// SPDX-License-Identifier: MIT

#pragma once

#include <gmock/gmock.h>

#include "driver/ProgrammerDriver.h"

// Lets a test script and verify the calls made on a ProgrammerDriver through gmock; without a set
// action, the value-returning methods return zero.
class MockDriver : public ProgrammerDriver {
 public:
  MOCK_METHOD(void, Delay, (unsigned int microseconds), (override));
  MOCK_METHOD(void, ModifyPort, (int registerIndex, unsigned short word), (override));
  MOCK_METHOD(void, ShiftAddress, (unsigned int value, unsigned char bitCount), (override));
  MOCK_METHOD(unsigned char, ReadData, (), (override));
  MOCK_METHOD(void, WriteData, (unsigned char value), (override));
  MOCK_METHOD(int, Initialize, (), (override));
};
