#include "trace/CompleteRun.h"

namespace trace {

namespace {

/// Lets the programmer's supply and logic settle after bring-up starts.
constexpr std::uint32_t kPowerUp = 15000;
/// Settling after chip access is switched on, and before it is switched off.
constexpr std::uint32_t kAccessSettle = 10;
/// The chip's time to take a command before it answers in its new mode.
constexpr std::uint32_t kCommandSettle = 20000;

ExpectedCycle C(const char* request) { return {request}; }
ExpectedCycle Then(const char* request, std::uint32_t waitAfter) { return {request, waitAfter}; }

}  // namespace

const std::vector<RunPart>& CompleteRun() {
  static const std::vector<RunPart> run = {
      {"bring-up",
       {Then("chip access on", kPowerUp), C("status read"), C("shift 0x000000 (1 bit)"),
        C("status read"), C("chip access off")}},
      {"probe 1",
       {Then("chip access on", kAccessSettle),
        // Leave identification mode, then enter it and read the two id bytes.
        C("write 0x05555 <- 0xAA"), C("write 0x02AAA <- 0x55"),
        Then("write 0x05555 <- 0xF0", kCommandSettle), C("write 0x05555 <- 0xAA"),
        C("write 0x02AAA <- 0x55"), Then("write 0x05555 <- 0x90", kCommandSettle),
        C("read 0x00000"), C("read 0x00001")}},
      {"probe 2",
       {// The blocks' protection, then the six-cycle command and one more
        // cycle, then leave identification mode.
        C("read 0x00002"), C("read 0x3FFF2"), C("write 0x05555 <- 0xAA"),
        C("write 0x02AAA <- 0x55"), C("write 0x05555 <- 0x80"), C("write 0x05555 <- 0xAA"),
        C("write 0x02AAA <- 0x55"), C("write 0x05555 <- 0x40"),
        Then("write 0x02AAA <- 0xAA", kCommandSettle), C("write 0x05555 <- 0xAA"),
        C("write 0x02AAA <- 0x55"), Then("write 0x05555 <- 0xF0", kCommandSettle)}},
      {"probe 3",
       {// Identification mode again, the blocks' protection, leave it.
        C("write 0x05555 <- 0xAA"),
        C("write 0x02AAA <- 0x55"),
        Then("write 0x05555 <- 0x90", kCommandSettle),
        C("read 0x00002"),
        C("read 0x3FFF2"),
        C("write 0x05555 <- 0xAA"),
        C("write 0x02AAA <- 0x55"),
        Then("write 0x05555 <- 0xF0", kCommandSettle),
        {"chip access off", 0, kAccessSettle}}},
  };
  return run;
}

}  // namespace trace
