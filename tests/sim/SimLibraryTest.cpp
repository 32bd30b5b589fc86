// The simulated library's exports, loaded as any caller would load them. The
// program calls only PortOut and PortIn; the others must act on the same
// registers.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "portio/PortIoAbi.h"

namespace {

using PortWriteProc = void (*)(std::int32_t port, std::int32_t value);
using PortReadProc = std::int32_t (*)(std::int32_t port);
using PortBitProc = std::int32_t (*)(std::int32_t port, std::int32_t bit);
using PresenceProc = std::int32_t (*)();

class SimLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = dlopen(QUORVIN_SIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library != nullptr) {
      dlclose(library);
    }
  }

  template <typename Proc>
  Proc Entry(const char* name) {
    void* const address = dlsym(library, name);
    EXPECT_NE(address, nullptr) << name;
    Proc proc = nullptr;
    std::memcpy(&proc, &address, sizeof proc);
    return proc;
  }

  std::int32_t Write(const char* name, std::int32_t port, std::int32_t value) {
    Entry<PortWriteProc>(name)(port, value);
    return Entry<PortReadProc>("PortIn")(port);
  }

  void* library = nullptr;
};

TEST_F(SimLibraryTest, WideAndBitAccessesActOnTheSameRegisters) {
  const auto portIn = Entry<PortReadProc>("PortIn");
  Entry<PortWriteProc>("PortDWordOut")(0x378, 0x000B0055);
  EXPECT_EQ(portIn(0x378), 0x55);
  EXPECT_EQ(portIn(0x37A), 0x0B);
  EXPECT_EQ(Entry<PortReadProc>("PortWordIn")(0x37A) & 0xFF, 0x0B);
  EXPECT_EQ(Entry<PortReadProc>("PortDWordIn")(0x378) & 0xFF00FF, 0x0B0055);

  EXPECT_EQ(Write("SetPortBit", 0x37A, 2), 0x0F);
  EXPECT_EQ(Write("ClrPortBit", 0x37A, 0), 0x0E);
  EXPECT_EQ(Write("NotPortBit", 0x37A, 3), 0x06);
  EXPECT_EQ(Entry<PortBitProc>("GetPortBit")(0x37A, 1), 1);
  EXPECT_EQ(Entry<PortBitProc>("GetPortBit")(0x37A, 0), 0);
  EXPECT_EQ(Write("LeftPortShift", 0x378, 1), 0xAB);
  EXPECT_EQ(Write("RightPortShift", 0x378, 0), 0x55);
  EXPECT_EQ(Write("PortWordOut", 0x378, 0x0201), 0x01);
  EXPECT_EQ(portIn(0x379) & 0xBF, 0x87) << "the status register ignores writes";
  EXPECT_EQ(Entry<PresenceProc>("IsDriverInstalled")(), 1);
}

}  // namespace
