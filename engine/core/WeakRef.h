#pragma once
// engine::WeakRef<T>: a handle that does not keep its target alive. It reads as absent (get() ==
// nullptr, alive() == false) when unset, when the target has been destroyed, or when no one holds
// the target any more (how loaded assets die once every user lets go). Nodes and components are
// held by their tree, so for them "absent" means "destroyed". A WeakRef can be retargeted, cleared
// and copied freely; comparison is by target identity.
#include <memory>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(const std::shared_ptr<T>& target) : m_Target(target), m_Raw(target.get()) {}
  // From a raw pointer to an object owned by a shared_ptr (every engine object is).
  WeakRef(T* target) { set(target); }
  template <class U>
  requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other)
      : m_Target(other.weak()), m_Raw(other.weak().lock().get()) {}

  void set(T* target) {
    if (!target) {
      reset();
      return;
    }
    std::shared_ptr<T> p(static_cast<const Object*>(target)->weak_from_this().lock(), target);
    m_Target = p;
    m_Raw = target;
  }
  void set(const std::shared_ptr<T>& target) {
    m_Target = target;
    m_Raw = target.get();
  }
  void reset() {
    m_Target.reset();
    m_Raw = nullptr;
  }

  // The engine's objects live and die on the main thread: a target that has not expired is still
  // owned when these return, so the kept pointer is read without taking and dropping a reference
  // (two atomic read-modify-writes per call on the hottest paths of a frame).
  bool alive() const { return m_Raw && !m_Target.expired() && m_Raw->alive(); }
  explicit operator bool() const { return alive(); }
  // The target, or nullptr when absent.
  T* get() const { return alive() ? m_Raw : nullptr; }
  std::shared_ptr<T> lock() const {
    auto p = m_Target.lock();
    return p && p->alive() ? p : nullptr;
  }
  T* operator->() const { return get(); }
  const std::weak_ptr<T>& weak() const { return m_Target; }

  friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }
  friend bool operator!=(const WeakRef& a, const WeakRef& b) { return !(a == b); }
  friend bool operator==(const WeakRef& a, const T* b) { return a.get() == b; }

 private:
  std::weak_ptr<T> m_Target;
  T* m_Raw = nullptr;  // the target m_Target was made from; read only while m_Target has not expired
};

}  // namespace engine
