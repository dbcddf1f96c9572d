#pragma once
// How many holders each pointer has, in an open-addressed table (linear probing, kept at most
// half full, erasure by backward shift). The float lanes count their targets with it, to know when
// two tweens write one value. A warm table allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tween {

class PointerCounts {
 public:
  // Counts one more holder of `p` (not null); answers the count after.
  uint32_t Add(const void* p);
  // Counts one holder fewer of `p`, which must have one; answers the count after.
  uint32_t Remove(const void* p);
  uint32_t Count(const void* p) const;
  // Pointers with at least one holder.
  std::size_t size() const { return m_Used; }
  void Clear();

 private:
  struct Slot {
    const void* key = nullptr;
    uint32_t count = 0;
  };
  std::size_t Home(const void* p) const;
  std::size_t Find(const void* p) const;  // the slot holding p, or the empty slot that ends its run
  void Rehash(std::size_t size);

  std::vector<Slot> m_Slots;
  std::size_t m_Mask = 0;
  int m_Shift = 64;
  std::size_t m_Used = 0;
};

}  // namespace tween
