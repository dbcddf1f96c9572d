#pragma once
// DictIntStr: the host's dictionary from 32-bit integers to strings, as scripts use it. Pairs
// enumerate in insertion order (a removal closes the gap), so Keys and Values are deterministic.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace script {

class DictIntStr {
 public:
  // The default equality comparer of the key type, as Comparer returns it.
  struct KeyComparer {
    bool Equals(int32_t a, int32_t b) const { return a == b; }
    int GetHashCode(int32_t v) const { return v; }
  };

  int Count() const { return static_cast<int>(m_Pairs.size()); }
  KeyComparer Comparer() const { return {}; }
  std::vector<int32_t> Keys() const;
  std::vector<std::string> Values() const;

  // Missing keys raise KeyNotFoundException; Set adds or replaces.
  const std::string& Get(int32_t key) const;
  void Set(int32_t key, std::string value);

  void Add(int32_t key, std::string value);
  void Clear();
  bool ContainsKey(int32_t key) const { return m_Index.count(key) != 0; }
  bool ContainsValue(const std::string& value) const;
  bool Remove(int32_t key);
  bool TryGetValue(int32_t key, std::string& value) const;

 private:
  std::vector<std::pair<int32_t, std::string>> m_Pairs;
  std::unordered_map<int32_t, size_t> m_Index;
};

}  // namespace script
