#pragma once
// What the process's allocator hands out right now, in bytes: glibc's count of blocks in use
// (mapped ones included) or, under AddressSanitizer, whose allocator takes glibc's place, the
// sanitizer's own count. Run figures and memory tests read it the same way.
#include <cstddef>

namespace engine {

std::size_t HeapInUseBytes();

}  // namespace engine
