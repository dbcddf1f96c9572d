#pragma once
// FastCast<T>(p): dynamic_cast<T*>(p) for the UI's hot loops (draw-list walks, raycasts). The
// result for a dynamic type never changes, so the subobject offset (or "not a T") is remembered
// per most-derived type and later casts are one table look-up. Main thread only, as the UI is.
#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <class T, class From>
T* FastCast(From* p) {
  if (!p) return nullptr;
  struct Entry {
    bool castable;
    std::ptrdiff_t offset;
  };
  static std::unordered_map<const std::type_info*, Entry> cache;
  // The loops cast runs of objects of one type (every text's rect): the last answer is kept
  // beside the table, so a run costs one compare per cast.
  static const std::type_info* lastKey = nullptr;
  static Entry last{};
  const std::type_info* key = &typeid(*p);
  if (key != lastKey) {
    auto it = cache.find(key);
    if (it == cache.end()) {
      T* t = dynamic_cast<T*>(p);
      const auto* base = reinterpret_cast<const char*>(p);
      it = cache.emplace(key, Entry{t != nullptr, t ? reinterpret_cast<const char*>(t) - base : 0}).first;
    }
    lastKey = key;
    last = it->second;
  }
  if (!last.castable) return nullptr;
  return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(p)) + last.offset);
}

}  // namespace engine
