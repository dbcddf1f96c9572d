#pragma once
// Heap allocations made through operator new since the program started, for benchmarks that
// promise none in steady state. Link bench/support/CountNew.cpp into the benchmark to count.
#include <cstddef>

namespace bench {
std::size_t AllocationCount();
}  // namespace bench
