#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace Orvex {

// A parameterless callback with identity, which is what the scheduler's callback map needs:
// copies of one Action are equal, and Actions made with Of(object, &T::Method) are equal whenever
// they name the same method of the same object, as a bound delegate is. The script binding hands
// out one Action per script function.
class Action {
 public:
  Action() = default;
  Action(std::nullptr_t) {}

  template <class F>
  requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, Action> &&
           !std::is_same_v<std::decay_t<F>, std::nullptr_t>) Action(F&& f)
      : m_Fn(std::make_shared<const std::function<void()>>(std::forward<F>(f))) {}

  // The method of an object; equal to every other Action of the same object and method.
  template <class T, class R>
  static Action Of(T* object, R (T::*method)()) {
    Action a([object, method] { (object->*method)(); });
    a.m_Key = engine::CallbackKey::Of(object, method);
    a.m_Keyed = true;
    return a;
  }
  // Any callable under an explicit identity.
  static Action Keyed(const engine::CallbackKey& key, std::function<void()> fn) {
    Action a(std::move(fn));
    a.m_Key = key;
    a.m_Keyed = true;
    return a;
  }

  void operator()() const { (*m_Fn)(); }
  explicit operator bool() const { return m_Fn != nullptr; }
  friend bool operator==(const Action& l, const Action& r) {
    if (l.m_Keyed || r.m_Keyed) return l.m_Keyed == r.m_Keyed && l.m_Key == r.m_Key;
    return l.m_Fn == r.m_Fn;
  }
  std::size_t hash() const {
    if (!m_Keyed) return std::hash<const void*>{}(m_Fn.get());
    std::size_t h = std::hash<const void*>{}(m_Key.target);
    for (auto m : m_Key.method) h = h * 1099511628211ull ^ std::hash<std::uintptr_t>{}(m);
    return h;
  }

 private:
  std::shared_ptr<const std::function<void()>> m_Fn;
  engine::CallbackKey m_Key;
  bool m_Keyed = false;
};

}  // namespace Orvex

template <>
struct std::hash<Orvex::Action> {
  std::size_t operator()(const Orvex::Action& a) const noexcept { return a.hash(); }
};
