/*
 * Stores accesses in a chain of fixed-size blocks, so growing never moves an entry a signal
 * handler may be reading.
 */
#include "TraceLog.h"

namespace portio {

TraceLog::TraceLog() = default;

TraceLog::~TraceLog() {
  // The first block is a member of the log, so deleting starts at the one after it.
  Block* block = first.next.load(std::memory_order_relaxed);
  while (block != nullptr) {
    Block* const next = block->next.load(std::memory_order_relaxed);
    delete block;
    block = next;
  }
}

void TraceLog::Append(const PortAccess& access) {
  std::size_t used = last->used.load(std::memory_order_relaxed);
  if (used == kBlockEntries) {
    Block* const grown = new Block;
    // Release order: a reader that follows next finds the block already constructed.
    last->next.store(grown, std::memory_order_release);
    last = grown;
    used = 0;
  }
  last->entries[used] = access;
  // Published only now: a handler never sees a half-written entry.
  last->used.store(used + 1, std::memory_order_release);
}

}  // namespace portio
