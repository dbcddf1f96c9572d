#include "tween/lib/BlockArena.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/base/Sanitizers.h"

// Under the address sanitizer blocks pass through to the allocator, so that it sees every one.
#if ENGINE_ADDRESS_SANITIZER
#define TWEEN_ARENA_PASSTHROUGH 1
#endif

namespace tween {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kLargest = 1024;  // bigger blocks go to the allocator

struct Arena {
  std::vector<std::unique_ptr<std::byte[]>> chunks;
  // Indexed by rounded size / kGrain: a 40-byte request becomes 48 and uses list 3, and 1024 uses
  // the last one, 64.
  std::vector<void*> free[kLargest / kGrain + 1];
  std::byte* next = nullptr;
  std::size_t left = 0;

  void* Take(std::size_t size) {
    auto& list = free[size / kGrain];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    // The unused tail of the old chunk is given up. Chunks stay allocated until the arena itself
    // is destroyed.
    if (left < size) {
      chunks.push_back(std::make_unique<std::byte[]>(kChunk));
      next = chunks.back().get();
      left = kChunk;
    }
    void* p = next;
    next += size;
    left -= size;
    return p;
  }
};

Arena& TheArena() {
  // Never destroyed: a tween freed at any point of the exit still has somewhere to go back to.
  static Arena* arena = new Arena;
  return *arena;
}

std::size_t RoundUp(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }
}  // namespace

void* BlockArena::Allocate(std::size_t size) {
#ifdef TWEEN_ARENA_PASSTHROUGH
  return ::operator new(size);
#else
  size = RoundUp(size);
  if (size > kLargest) return ::operator new(size);
  return TheArena().Take(size);
#endif
}

void BlockArena::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef TWEEN_ARENA_PASSTHROUGH
  (void)size;
  ::operator delete(block);
#else
  size = RoundUp(size);
  if (size > kLargest) return ::operator delete(block);
  // Keeping the block for reuse cannot fail in a way worth reporting: a failed push just loses it.
  try {
    TheArena().free[size / kGrain].push_back(block);
  } catch (...) {}
#endif
}

}  // namespace tween
