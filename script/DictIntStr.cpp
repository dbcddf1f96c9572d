/*
 * Stores the pairs in a vector and maps each key to its position there, so a lookup by key needs
 * no scan while a search by value does. The two must change together: each key has one entry in
 * m_Index, holding the position of its pair.
 */
#include "script/DictIntStr.h"

#include "engine/base/Exception.h"

namespace script {

std::vector<int32_t> DictIntStr::Keys() const {
  std::vector<int32_t> out;
  out.reserve(m_Pairs.size());
  for (const auto& p : m_Pairs) out.push_back(p.first);
  return out;
}

std::vector<std::string> DictIntStr::Values() const {
  std::vector<std::string> out;
  out.reserve(m_Pairs.size());
  for (const auto& p : m_Pairs) out.push_back(p.second);
  return out;
}

// The reference lasts only until the pair is moved or removed, for example when Set grows the
// vector.
const std::string& DictIntStr::Get(int32_t key) const {
  auto it = m_Index.find(key);
  if (it == m_Index.end())
    throw engine::KeyNotFoundException("The given key '" + std::to_string(key) +
                                       "' was not present in the dictionary.");
  return m_Pairs[it->second].second;
}

void DictIntStr::Set(int32_t key, std::string value) {
  auto it = m_Index.find(key);
  if (it != m_Index.end()) {
    m_Pairs[it->second].second = std::move(value);
    return;
  }
  // The size before the append is the new pair's position.
  m_Index.emplace(key, m_Pairs.size());
  m_Pairs.emplace_back(key, std::move(value));
}

void DictIntStr::Add(int32_t key, std::string value) {
  if (ContainsKey(key)) throw engine::DuplicateKeyException(std::to_string(key));
  Set(key, std::move(value));
}

void DictIntStr::Clear() {
  m_Pairs.clear();
  m_Index.clear();
}

bool DictIntStr::ContainsValue(const std::string& value) const {
  for (const auto& p : m_Pairs)
    if (p.second == value) return true;
  return false;
}

bool DictIntStr::Remove(int32_t key) {
  auto it = m_Index.find(key);
  if (it == m_Index.end()) return false;
  const size_t at = it->second;
  m_Index.erase(it);
  m_Pairs.erase(m_Pairs.begin() + static_cast<std::ptrdiff_t>(at));
  // Later pairs have moved down by one: after removing position 1 of 3, the pair at 2 is at 1.
  for (auto& [k, i] : m_Index)
    if (i > at) --i;
  return true;
}

bool DictIntStr::TryGetValue(int32_t key, std::string& value) const {
  auto it = m_Index.find(key);
  if (it == m_Index.end()) {
    // A miss empties the caller's string.
    value.clear();
    return false;
  }
  value = m_Pairs[it->second].second;
  return true;
}

}  // namespace script
