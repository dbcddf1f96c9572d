#pragma once
// A member the engine does not model: it reads its documented default and ignores writes.
#include <string_view>
#include <utility>

#include "script/Bind.h"

namespace script {

template <class T, class V>
auto Fixed(V value) {
  return std::make_pair([value](const T&) { return value; }, [](T&, V) {});
}
template <class T, class V>
ClassBuilder<T>& FixedProperty(ClassBuilder<T>& c, std::string_view name, V value) {
  auto [get, set] = Fixed<T, V>(value);
  return c.Property(name, get, set);
}

}  // namespace script
