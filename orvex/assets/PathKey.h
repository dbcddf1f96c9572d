#pragma once
// Private to orvex_assets: string-keyed hash maps that can be probed with a hash computed once.
// A load resolves its path through the alias map and then the load cache; hashing the path once
// for both keeps a cache hit close to the cost of a single lookup.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvex::detail {

struct HashedPath {
  std::string_view text;
  std::size_t hash;
  explicit HashedPath(std::string_view t) : text(t), hash(std::hash<std::string_view>{}(t)) {}
};

struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  std::size_t operator()(const std::string& s) const { return std::hash<std::string_view>{}(s); }
  std::size_t operator()(const HashedPath& k) const { return k.hash; }
};

struct PathEqual {
  using is_transparent = void;
  static std::string_view View(std::string_view s) { return s; }
  static std::string_view View(const HashedPath& k) { return k.text; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return View(a) == View(b);
  }
};

// Whether the last name of `path` has an extension (a '.' that is not its last character), as
// engine::Path::HasExtension says, without making a string: it runs on every load.
inline bool HasExtension(std::string_view path) {
  for (size_t i = path.size(); i-- > 0;) {
    const char c = path[i];
    if (c == '.') return i + 1 < path.size();
    if (c == '/' || c == '\\') return false;
  }
  return false;
}

template <class V>
using PathMap = std::unordered_map<std::string, V, PathHash, PathEqual>;

}  // namespace Orvex::detail
