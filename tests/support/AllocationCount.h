#pragma once
// Counts the heap allocations a piece of work makes, through the address sanitizer's allocator
// hooks, so a test can hold a path to "allocates nothing". Other builds have no hooks:
// `kCountsAllocations` is false there and a test skips.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TEST_SUPPORT_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_SUPPORT_COUNTS_ALLOCATIONS 1
#endif
#endif

#ifdef TEST_SUPPORT_COUNTS_ALLOCATIONS
// The sanitizer runtime's hook interface (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace test_support {

#ifdef TEST_SUPPORT_COUNTS_ALLOCATIONS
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
}  // namespace detail

// The allocations `work()` makes (on any thread); 0 where allocations are not counted.
template <class F>
long AllocationsDuring(F&& work) {
#ifdef TEST_SUPPORT_COUNTS_ALLOCATIONS
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&detail::OnMalloc, &detail::OnFree) != 0;
  (void)installed;
#endif
  detail::g_Allocations = 0;
  detail::g_Counting = true;
  work();
  detail::g_Counting = false;
  return detail::g_Allocations.load();
}

}  // namespace test_support
