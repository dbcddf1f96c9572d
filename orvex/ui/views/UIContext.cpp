/*
 * Stores a view's named values in a small vector and recycles the contexts through one shared
 * pool. Get takes a context, Set and Remove edit it by linear search, and Release hands it back,
 * which clears its entries. A context must not be used after Release, as the pool may give the
 * same object to another caller.
 */
#include "orvex/ui/views/UIContext.h"

namespace Orvex {

ObjectPool<UIContext::Ptr>& UIContext::m_ContextPool() {
  // Made on first use and never destroyed: contexts may be released during static teardown.
  static auto* pool = new ObjectPool<Ptr>([] { return std::make_shared<UIContext>(); }, nullptr,
                                          [](const Ptr& c) { c->m_ValueDict.clear(); });
  return *pool;
}

UIContext::Ptr UIContext::Get() { return m_ContextPool().Get(); }

UIContext::Ptr UIContext::Get(const std::map<std::string, Value, std::less<>>& values) {
  Ptr c = Get();
  for (const auto& [k, v] : values) c->Set(k, v);
  return c;
}

UIContext::Ptr UIContext::Get(const std::vector<std::pair<std::string, Value>>& values) {
  Ptr c = Get();
  // A repeated name keeps its first place and its last value: a=1, b=2, a=3 gives a=3, b=2.
  for (const auto& [k, v] : values) c->Set(k, v);
  return c;
}

void UIContext::Release(const Ptr& context) {
  if (context) m_ContextPool().Release(context);
}

std::size_t UIContext::pooledCount() { return m_ContextPool().countInactive(); }

// The pointer refers into the vector, so a later Set, Remove or Clear can invalidate it.
const Value* UIContext::Find(std::string_view name) const {
  for (const auto& [k, v] : m_ValueDict)
    if (k == name) return &v;
  return nullptr;
}

Value UIContext::Get(std::string_view name) const {
  const Value* v = Find(name);
  return v ? *v : Value();
}

bool UIContext::TryGet(std::string_view name, Value& value) const {
  const Value* v = Find(name);
  // An absent name leaves the caller's value untouched.
  if (!v) return false;
  value = *v;
  return true;
}

UIContext& UIContext::Set(std::string name, Value value) {
  for (auto& [k, v] : m_ValueDict)
    if (k == name) {
      v = std::move(value);
      return *this;
    }
  m_ValueDict.emplace_back(std::move(name), std::move(value));
  return *this;
}

UIContext& UIContext::Remove(std::string_view name) {
  for (auto it = m_ValueDict.begin(); it != m_ValueDict.end(); ++it)
    if (it->first == name) {
      m_ValueDict.erase(it);
      break;
    }
  return *this;
}

bool UIContext::Contains(std::string_view name) const { return Find(name) != nullptr; }

}  // namespace Orvex
