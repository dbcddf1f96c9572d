#pragma once
// Fixed-size blocks for tween objects, carved from large chunks with one free list per size, so
// that tweens made one after another sit next to each other in memory (stepping thousands of them
// then streams through memory) and a freed block is reused without a call to the allocator.
// Main thread only. Under AddressSanitizer the blocks come from the allocator, so that misuse is
// still caught.
#include <cstddef>

namespace tween {

class BlockArena {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

// Gives a class its storage from the arena.
#define TWEEN_ARENA_ALLOCATED                                                                 \
  static void* operator new(std::size_t size) { return ::tween::BlockArena::Allocate(size); } \
  static void operator delete(void* p, std::size_t size) noexcept { ::tween::BlockArena::Free(p, size); }

}  // namespace tween
