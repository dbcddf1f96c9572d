#pragma once
// Counts the heap allocations a piece of work makes, through the address sanitizer's allocator
// hooks, so a test can hold a path to "allocates nothing". Other builds have no hooks:
// `kCountsAllocations` is false there and a test skips.
#include <atomic>
#include <cstddef>

#include "engine/base/Sanitizers.h"

#if ENGINE_ADDRESS_SANITIZER
// The sanitizer runtime's hook interface (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace test_support {

#if ENGINE_ADDRESS_SANITIZER
inline constexpr bool kCountsAllocations = true;
#else
inline constexpr bool kCountsAllocations = false;
#endif

namespace detail {
inline std::atomic<bool> g_Counting{false};
inline std::atomic<long> g_Allocations{0};
inline void OnMalloc(const volatile void*, std::size_t) {
  if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void OnFree(const volatile void*) {}
// Once per process: the sanitizer keeps every hook installed, and a second one would count twice.
inline void InstallHooks() {
#if ENGINE_ADDRESS_SANITIZER
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  (void)installed;
#endif
}
}  // namespace detail

// The allocations `work()` makes (on any thread); 0 where allocations are not counted.
template <class F>
long AllocationsDuring(F&& work) {
  detail::InstallHooks();
  detail::g_Allocations = 0;
  detail::g_Counting = true;
  work();
  detail::g_Counting = false;
  return detail::g_Allocations.load();
}

}  // namespace test_support
