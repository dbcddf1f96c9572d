// Replaces the global operator new and delete with counting forms (one definition per program).
#include "bench/support/CountNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Never goes down, since no delete touches it. Relaxed order keeps the count exact across threads
// and orders no other memory.
std::atomic<std::size_t> g_Allocations{0};

void* Counted(std::size_t size) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* CountedAligned(std::size_t size, std::align_val_t align) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // Rounds up to the next multiple: size 20 with align 16 gives (20 + 15) / 16 * 16 = 32. A zero
  // size takes one full alignment.
  const std::size_t rounded = size == 0 ? a : (size + a - 1) / a * a;  // aligned_alloc wants a multiple
  if (void* p = std::aligned_alloc(a, rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

std::size_t bench::AllocationCount() { return g_Allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
// Failure is a null return, so this cannot go through Counted, whose throw would end the program
// inside a noexcept function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAligned(size, align); }
// free takes memory from both malloc and aligned_alloc, so the forms below can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
