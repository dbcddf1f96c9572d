#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace Orvex {

class Scheduler;

// A parameterless callback with identity, which is what the scheduler's callback map needs:
// copies of one Action are equal, and Actions made with Of(object, &T::Method) are equal whenever
// they name the same method of the same object, as a bound delegate is. The script binding hands
// out one Action per script function.
//
// Actions belong to the main thread, as the scheduler that runs them does: copies share one block
// whose count changes without atomic operations. The block also holds the scheduler's task for
// the callback, so finding the task of a plain callback needs no table.
class Action {
 public:
  Action() = default;
  Action(std::nullptr_t) {}

  template <class F>
  requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, Action> &&
           !std::is_same_v<std::decay_t<F>, std::nullptr_t>) Action(F&& f)
      : m_Block(new Block(std::forward<F>(f))) {}

  Action(const Action& o) : m_Block(o.m_Block) {
    if (m_Block) ++m_Block->refs;
  }
  Action(Action&& o) noexcept : m_Block(std::exchange(o.m_Block, nullptr)) {}
  Action& operator=(const Action& o) {
    if (o.m_Block) ++o.m_Block->refs;
    Drop();
    m_Block = o.m_Block;
    return *this;
  }
  Action& operator=(Action&& o) noexcept {
    if (this != &o) {
      Drop();
      m_Block = std::exchange(o.m_Block, nullptr);
    }
    return *this;
  }
  Action& operator=(std::nullptr_t) {
    Drop();
    m_Block = nullptr;
    return *this;
  }
  ~Action() { Drop(); }

  // The method of an object; equal to every other Action of the same object and method.
  template <class T, class R>
  static Action Of(T* object, R (T::*method)()) {
    Action a([object, method] { (object->*method)(); });
    a.m_Block->key = engine::CallbackKey::Of(object, method);
    a.m_Block->keyed = true;
    return a;
  }
  // Any callable under an explicit identity.
  static Action Keyed(const engine::CallbackKey& key, std::function<void()> fn) {
    Action a(std::move(fn));
    a.m_Block->key = key;
    a.m_Block->keyed = true;
    return a;
  }

  void operator()() const { m_Block->fn(); }
  explicit operator bool() const { return m_Block != nullptr; }
  // Keyed Actions are equal by their key; others by their shared block.
  bool keyed() const { return m_Block && m_Block->keyed; }
  friend bool operator==(const Action& l, const Action& r) {
    if (l.keyed() || r.keyed()) return l.keyed() == r.keyed() && l.m_Block->key == r.m_Block->key;
    return l.m_Block == r.m_Block;
  }
  std::size_t hash() const {
    if (!keyed()) return std::hash<const void*>{}(m_Block);
    const engine::CallbackKey& key = m_Block->key;
    std::size_t h = std::hash<const void*>{}(key.target);
    for (auto m : key.method) h = h * 1099511628211ull ^ std::hash<std::uintptr_t>{}(m);
    return h;
  }

 private:
  friend class Scheduler;
  friend struct SchedulerState;
  // Everything but the pointer lives in the block, so an Action is one word: copying one into a
  // task is a store and a count.
  struct Block {
    template <class F>
    explicit Block(F&& f) : fn(std::forward<F>(f)) {}
    std::function<void()> fn;
    uint32_t refs = 1;
    bool keyed = false;
    // The scheduler's task registered for this callback (plain Actions only), or none.
    void* task = nullptr;
    engine::CallbackKey key;
  };
  void Drop() {
    if (m_Block && --m_Block->refs == 0) Destroy(m_Block);
  }
  // Out of line: dropping the last copy is rare on the scheduler's paths.
  [[gnu::noinline]] static void Destroy(Block* block) { delete block; }

  Block* m_Block = nullptr;
};

}  // namespace Orvex

template <>
struct std::hash<Orvex::Action> {
  std::size_t operator()(const Orvex::Action& a) const noexcept { return a.hash(); }
};
