#include "tween/lib/PointerCounts.h"

#include <bit>
#include <cassert>
#include <utility>

namespace tween {

std::size_t PointerCounts::Home(const void* p) const {
  // Fibonacci hashing: values of one array share their low bits.
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
  return static_cast<std::size_t>((bits * 11400714819323198485ull) >> m_Shift);
}

std::size_t PointerCounts::Find(const void* p) const {
  std::size_t i = Home(p);
  while (m_Slots[i].key && m_Slots[i].key != p) i = (i + 1) & m_Mask;
  return i;
}

uint32_t PointerCounts::Add(const void* p) {
  if ((m_Used + 1) * 2 > m_Slots.size()) Rehash(m_Slots.empty() ? 64 : m_Slots.size() * 2);
  Slot& slot = m_Slots[Find(p)];
  if (!slot.key) {
    slot.key = p;
    ++m_Used;
  }
  return ++slot.count;
}

uint32_t PointerCounts::Remove(const void* p) {
  std::size_t i = Find(p);
  assert(m_Slots[i].key == p);
  if (--m_Slots[i].count > 0) return m_Slots[i].count;
  // Backward shift: later entries of the probe run move into the hole where they belong.
  for (std::size_t j = (i + 1) & m_Mask; m_Slots[j].key; j = (j + 1) & m_Mask) {
    const std::size_t home = Home(m_Slots[j].key);
    // The entry at j may move to i unless its home lies cyclically in (i, j].
    if (((j - home) & m_Mask) >= ((j - i) & m_Mask)) {
      m_Slots[i] = m_Slots[j];
      i = j;
    }
  }
  m_Slots[i] = Slot{};
  --m_Used;
  return 0;
}

uint32_t PointerCounts::Count(const void* p) const {
  if (m_Used == 0) return 0;
  const Slot& slot = m_Slots[Find(p)];
  return slot.key ? slot.count : 0;
}

void PointerCounts::Clear() {
  m_Slots.clear();
  m_Mask = 0;
  m_Shift = 64;
  m_Used = 0;
}

void PointerCounts::Rehash(std::size_t size) {
  std::vector<Slot> old(size);
  old.swap(m_Slots);
  m_Mask = size - 1;
  m_Shift = 64 - std::countr_zero(size);
  for (const Slot& s : old)
    if (s.key) m_Slots[Find(s.key)] = s;
}

}  // namespace tween
