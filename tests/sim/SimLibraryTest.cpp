// SPDX-License-Identifier: MIT
//
// The simulated library's exports, loaded as any caller would load them. The
// program calls only PortOut and PortIn; the others must act on the same
// registers.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  // Wider accesses reach consecutive registers, lowest byte first; four
  // bytes from the base would reach past the control register.
  Entry<PortWriteProc>("PortWordOut")(0x379, 0x0B00);
  Entry<PortWriteProc>("PortOut")(0x378, 0x55);
  EXPECT_EQ(portIn(0x378), 0x55);
  EXPECT_EQ(portIn(0x37A), 0x0B);
  EXPECT_EQ(Entry<PortReadProc>("PortWordIn")(0x379) >> 8, 0x0B);

  EXPECT_EQ(Write("SetPortBit", 0x37A, 2), 0x0F);
  EXPECT_EQ(Write("ClrPortBit", 0x37A, 0), 0x0E);
  EXPECT_EQ(Write("NotPortBit", 0x37A, 3), 0x06);
  EXPECT_EQ(Entry<PortBitProc>("GetPortBit")(0x37A, 1), 1);
  EXPECT_EQ(Entry<PortBitProc>("GetPortBit")(0x37A, 0), 0);
  // A shift moves every bit one place, the bit given entering at the end
  // opposite the one that falls out: 1 and 0 at each end.
  EXPECT_EQ(Write("LeftPortShift", 0x378, 1), 0xAB);
  EXPECT_EQ(Write("RightPortShift", 0x378, 0), 0x55);
  EXPECT_EQ(Write("RightPortShift", 0x378, 1), 0xAA);
  EXPECT_EQ(Write("LeftPortShift", 0x378, 0), 0x54);
  EXPECT_EQ(Write("PortWordOut", 0x378, 0x0201), 0x01);
  EXPECT_EQ(portIn(0x379) & 0xBF, 0x87) << "the status register ignores writes";
  EXPECT_EQ(Entry<PresenceProc>("IsDriverInstalled")(), 1);
}

// A fresh copy of the library, loaded in a child process where it makes its
// first access: the trace is set up at that first access.
class FreshLibraryTest : public ::testing::Test {
 protected:
  FreshLibraryTest() {
    folder = std::filesystem::temp_directory_path() /
             ("quorvin-sim-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    copy = folder / "libio-copy.so";
    std::filesystem::copy_file(QUORVIN_SIM_LIBRARY, copy);
    trace = folder / "trace.txt";
  }
  ~FreshLibraryTest() override { std::filesystem::remove_all(folder); }

  /// In the child: traces to `traceSetting`, loads the copy and gives its
  /// PortOut, and its handle in `handle`; ends the child where it cannot.
  PortWriteProc FreshPortOut(const char* traceSetting, void** handle = nullptr) const {
    setenv("QUORVIN_TRACE", traceSetting, 1);
    void* const fresh = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* const address = fresh != nullptr ? dlsym(fresh, "PortOut") : nullptr;
    if (address == nullptr) {
      std::_Exit(99);
    }
    PortWriteProc portOut = nullptr;
    std::memcpy(&portOut, &address, sizeof portOut);
    if (handle != nullptr) {
      *handle = fresh;
    }
    return portOut;
  }

  /// In the child: traces to `trace`, loads the copy and writes 0x12 to
  /// 0x378. Returns the copy's handle.
  void* WriteThroughFreshCopy() const {
    void* fresh = nullptr;
    FreshPortOut(trace.c_str(), &fresh)(0x378, 0x12);
    return fresh;
  }

  std::string Trace() const {
    std::ifstream in(trace);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder;
  std::filesystem::path copy;
  std::filesystem::path trace;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Each access is in the trace the moment after it is made: a process that
// ends without running anything at exit still leaves it.
TEST_F(FreshLibraryTest, EachAccessIsInTheTraceAsSoonAsItIsMade) {
  EXPECT_EXIT(
      {
        WriteThroughFreshCopy();
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(EndsWith(Trace(), " out 0378 12\n")) << Trace();
}

// The library installs no signal handler: unloaded, it leaves the default
// dispositions, and the trace stays.
TEST_F(FreshLibraryTest, UnloadingLeavesTheTraceAndNoHandler) {
  EXPECT_EXIT(
      {
        dlclose(WriteThroughFreshCopy());
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(EndsWith(Trace(), " out 0378 12\n")) << Trace();
}

// A trace ignores SIGXFSZ only where it is at its default, so that a size
// limit fails the write: a host's own handler stays.
TEST_F(FreshLibraryTest, AHostsOwnFileSizeSignalHandlerStays) {
  EXPECT_EXIT(
      {
        signal(SIGXFSZ, [](int) { std::_Exit(5); });
        WriteThroughFreshCopy();
        raise(SIGXFSZ);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(5), "");
  EXPECT_TRUE(EndsWith(Trace(), " out 0378 12\n")) << Trace();
}

// A relative trace path is taken where the host stands at its first access:
// a host that changes folder afterwards still traces to that file, and
// leaves nothing anywhere else.
TEST_F(FreshLibraryTest, ARelativePathStaysWhereTheFirstAccessFoundIt) {
  const std::filesystem::path elsewhere = folder / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  EXPECT_EXIT(
      {
        if (chdir(folder.c_str()) != 0) {
          std::_Exit(98);
        }
        const PortWriteProc portOut = FreshPortOut("trace.txt");
        portOut(0x378, 0x12);
        if (chdir(elsewhere.c_str()) != 0) {
          std::_Exit(98);
        }
        portOut(0x378, 0x34);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string text = Trace();
  EXPECT_NE(text.find(" out 0378 12\n"), std::string::npos) << text;
  EXPECT_TRUE(EndsWith(text, " out 0378 34\n")) << text;
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// The library's one rule for a port that is none of its registers: the run
// stops, saying so, and what went before is in the trace.
TEST_F(FreshLibraryTest, AnAccessOutsideTheRegistersStopsTheRun) {
  EXPECT_EXIT(
      {
        void* const address = dlsym(WriteThroughFreshCopy(), "PortOut");
        PortWriteProc portOut = nullptr;
        std::memcpy(&portOut, &address, sizeof portOut);
        portOut(0x37B, 0x34);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^io \\(simulated programmer\\): port 0x37B is no register of the simulated programmer");
  EXPECT_TRUE(EndsWith(Trace(), " out 0378 12\n")) << Trace();
}

// A host program with a standard stream closed: the trace file must not take
// its place, or what the host prints or reads there lands in the trace. The
// trace opens at the lowest free descriptor, each of the three in turn.
TEST_F(FreshLibraryTest, TheTraceFileIsNeverAStandardStream) {
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    EXPECT_EXIT(
        {
          close(stream);
          WriteThroughFreshCopy();
          const bool stillClosed = fcntl(stream, F_GETFD) == -1 && errno == EBADF;
          std::exit(stillClosed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "standard stream " << stream << " closed";
    EXPECT_TRUE(EndsWith(Trace(), " out 0378 12\n")) << Trace();
  }
}

// A program the host starts does not get the trace: it would hold the file,
// and its lock against a second run, after the host has ended.
TEST_F(FreshLibraryTest, AProgramTheHostStartsDoesNotGetTheTrace) {
  EXPECT_EXIT(
      {
        WriteThroughFreshCopy();
        execl("/bin/sh", "sh", "-c",
              "for open in /proc/$$/fd/*; do"
              " [ \"$(readlink \"$open\")\" = \"$0\" ] && exit 1; done; exit 0",
              trace.c_str(), static_cast<char*>(nullptr));
        std::_Exit(98);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
