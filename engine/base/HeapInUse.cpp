#include "engine/base/HeapInUse.h"

#include <malloc.h>

#include "engine/base/Sanitizers.h"

#if ENGINE_ADDRESS_SANITIZER
// The sanitizer runtime's count of what its allocator holds (its allocator interface).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

std::size_t HeapInUseBytes() {
#if ENGINE_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace engine
