#pragma once
// A count of the changes that can alter what a search up a node's ancestors finds: a parent set
// or cleared, a component added, replaced or removed, a behaviour enabled or disabled, an object
// destroyed. A memo of such a search stays valid while the count has not moved, so repeating the
// search on a hot path costs one compare. Main thread only, as the scene is.
#include <cstdint>

namespace engine {

class StructureVersion {
 public:
  static std::uint64_t current() { return s_Value; }
  static void Advance() { ++s_Value; }

 private:
  // Never 0, so a memo holding 0 is never current.
  static inline std::uint64_t s_Value = 1;
};

}  // namespace engine
