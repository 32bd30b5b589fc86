#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace portio {

/// One port access as the library saw it.
struct PortAccess {
  std::int64_t nanoseconds;  ///< monotonic clock at the access
  bool isWrite;
  std::uint16_t port;
  std::uint8_t value;
};

/// The port accesses of a run, in the order they were made. Entries go into
/// blocks that never move once allocated, and an entry is counted only when
/// it is complete, so a signal handler that interrupts Append can still read
/// every access before it without locks or allocation.
class TraceLog {
 public:
  TraceLog();
  ~TraceLog();
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void Append(const PortAccess& access);

  /// Calls `visit` on every complete entry, in order. Async-signal-safe when
  /// `visit` is.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Block* block = &first; block != nullptr;
         block = block->next.load(std::memory_order_acquire)) {
      const std::size_t used = block->used.load(std::memory_order_acquire);
      for (std::size_t i = 0; i < used; ++i) {
        visit(block->entries[i]);
      }
    }
  }

  bool Empty() const { return first.used.load(std::memory_order_acquire) == 0; }

 private:
  // A complete test run makes a few thousand accesses: one block holds them.
  static constexpr std::size_t kBlockEntries = 4096;

  struct Block {
    PortAccess entries[kBlockEntries];
    std::atomic<std::size_t> used{0};
    std::atomic<Block*> next{nullptr};
  };

  Block first;
  Block* last = &first;
};

}  // namespace portio
