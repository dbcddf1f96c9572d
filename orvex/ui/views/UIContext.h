#pragma once
// Orvex::UIContext: the pooled string-keyed record that carries a view's arguments. Contexts come
// from the pool (Get) and go back with Release, which clears them; a script must not keep one past
// the close of its view. Values are dynamic values; a script table is held as a table handle
// (Value::Object of script::Table) by the binding, so reading it back gives the same table.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/data/Value.h"
#include "orvex/scheduler/ObjectPool.h"

namespace Orvex {

class UIContext : public std::enable_shared_from_this<UIContext> {
 public:
  using Ptr = std::shared_ptr<UIContext>;

  // An empty context from the pool.
  static Ptr Get();
  // A pooled context holding a copy of every entry.
  static Ptr Get(const std::map<std::string, Value, std::less<>>& values);
  static Ptr Get(const std::vector<std::pair<std::string, Value>>& values);
  // Returns a non-null context to the pool, which clears it (releasing its script references).
  static void Release(const Ptr& context);
  static std::size_t pooledCount();

  // The value, or null when the name is absent.
  Value Get(std::string_view name) const;
  // The value as T, or T's default when absent or of another kind.
  template <class T>
  T Get(std::string_view name) const;
  bool TryGet(std::string_view name, Value& value) const;
  UIContext& Set(std::string name, Value value);
  UIContext& Remove(std::string_view name);
  bool Contains(std::string_view name) const;

  std::size_t count() const { return m_ValueDict.size(); }
  // Entries in the order they were first set.
  const std::vector<std::pair<std::string, Value>>& entries() const { return m_ValueDict; }
  void Clear() { m_ValueDict.clear(); }

  UIContext() = default;

 private:
  static ObjectPool<Ptr>& m_ContextPool();
  const Value* Find(std::string_view name) const;

  // Few entries per context: a vector keeps insertion order and reuses its storage in the pool.
  std::vector<std::pair<std::string, Value>> m_ValueDict;
};

template <class T>
T UIContext::Get(std::string_view name) const {
  const Value* v = Find(name);
  if (!v) return T{};
  if constexpr (std::is_same_v<T, Value>) {
    return *v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v->IsString() ? std::string(v->AsString()) : std::string();
  } else if constexpr (std::is_same_v<T, bool>) {
    return v->IsBoolean() ? v->AsBoolean() : false;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return v->IsNumber() ? static_cast<T>(v->AsDouble()) : T{};
  } else {
    if (auto p = v->template AsObject<typename T::element_type>()) return p;
    return T{};
  }
}

}  // namespace Orvex
