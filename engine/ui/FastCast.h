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
  const std::type_info* key = &typeid(*p);
  auto it = cache.find(key);
  if (it == cache.end()) {
    T* t = dynamic_cast<T*>(p);
    const auto* base = reinterpret_cast<const char*>(p);
    it = cache.emplace(key, Entry{t != nullptr, t ? reinterpret_cast<const char*>(t) - base : 0}).first;
  }
  if (!it->second.castable) return nullptr;
  return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(p)) + it->second.offset);
}

}  // namespace engine
