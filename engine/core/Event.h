#pragma once
// engine::Event<Args...>: a multicast callback list with stable subscriber order.
//  - Add(fn) returns a token; Add(key, fn) also gives the subscription an identity (a target
//    object and a method, e.g. CallbackKey::Of(this, &T::OnClick)), so Remove(key) takes away the
//    same callback, as a delegate's "-=" does (the most recently added match goes first).
//  - Invoke raises the subscribers present when it starts, in order. A subscriber removed during
//    the raise is not called afterwards; one added during the raise is called from the next raise.
//  - Raising allocates nothing; nested raises are fine, and an event destroyed by one of its own
//    handlers stops calling the rest.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Identity of a callback: the object it belongs to and which of its methods (or any other tag).
struct CallbackKey {
  const void* target = nullptr;
  std::uintptr_t method[2] = {0, 0};

  static CallbackKey Of(const void* target, std::uintptr_t tag = 0) {
    CallbackKey k;
    k.target = target;
    k.method[0] = tag;
    return k;
  }
  template <class T, class M>
  requires std::is_member_function_pointer_v<M T::*>
  static CallbackKey Of(const T* target, M T::*method) {
    static_assert(sizeof(method) <= sizeof(CallbackKey::method), "member pointer too large");
    CallbackKey k;
    k.target = target;
    std::memcpy(k.method, &method, sizeof(method));
    return k;
  }
  friend bool operator==(const CallbackKey& a, const CallbackKey& b) {
    return a.target == b.target && a.method[0] == b.method[0] && a.method[1] == b.method[1];
  }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&& o) noexcept {
    if (this != &o) {
      Close();
      m_State = std::move(o.m_State);
    }
    return *this;
  }
  ~Event() { Close(); }

  Token Add(Handler h) { return AddEntry(CallbackKey{}, false, std::move(h)); }
  Token Add(const CallbackKey& key, Handler h) { return AddEntry(key, true, std::move(h)); }
  // Subscribes obj->method(args...); removable with Remove(obj, method).
  template <class T, class R, class... P>
  Token Add(T* obj, R (T::*method)(P...)) {
    return Add(CallbackKey::Of(obj, method), [obj, method](Args... a) { (obj->*method)(a...); });
  }
  template <class T, class R, class... P>
  bool Remove(T* obj, R (T::*method)(P...)) {
    return Remove(CallbackKey::Of(obj, method));
  }

  bool Remove(Token token) {
    if (!m_State) return false;
    for (auto& e : m_State->entries)
      if (e.live && e.token == token) return Kill(e);
    return false;
  }
  bool Remove(const CallbackKey& key) {
    if (!m_State) return false;
    auto& v = m_State->entries;
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (it->live && it->keyed && it->key == key) return Kill(*it);
    return false;
  }
  bool Contains(const CallbackKey& key) const {
    if (!m_State) return false;
    for (auto& e : m_State->entries)
      if (e.live && e.keyed && e.key == key) return true;
    return false;
  }
  void Clear() {
    if (!m_State) return;
    for (auto& e : m_State->entries)
      if (e.live) Kill(e);
  }
  std::size_t Count() const { return m_State ? m_State->liveCount : 0; }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    if (!m_State || m_State->liveCount == 0) return;
    std::shared_ptr<State> keep = m_State;  // a handler may destroy this event's owner
    State& s = *keep;
    const std::size_t n = s.entries.size();
    ++s.depth;
    struct Guard {
      State& s;
      ~Guard() {
        if (--s.depth == 0 && s.dead > 0) s.Compact();
      }
    } guard{s};
    for (std::size_t i = 0; i < n && !s.closed; ++i) {
      if (!s.entries[i].live) continue;
      // Hold the handler: it may add subscribers (moving the vector) or remove itself.
      std::shared_ptr<const Handler> h = s.entries[i].handler;
      (*h)(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Entry {
    Token token;
    CallbackKey key;
    bool keyed;
    bool live;
    std::shared_ptr<const Handler> handler;
  };
  struct State {
    std::vector<Entry> entries;
    std::size_t liveCount = 0;
    std::size_t dead = 0;
    int depth = 0;
    bool closed = false;  // the event itself is gone: a raise in progress stops
    Token next = 1;
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return !e.live; });
      dead = 0;
    }
  };

  void Close() {
    if (m_State) m_State->closed = true;
  }
  Token AddEntry(const CallbackKey& key, bool keyed, Handler h) {
    if (!h) return 0;
    if (!m_State) m_State = std::make_shared<State>();
    Token t = m_State->next++;
    m_State->entries.push_back(Entry{t, key, keyed, true, std::make_shared<const Handler>(std::move(h))});
    ++m_State->liveCount;
    return t;
  }
  bool Kill(Entry& e) {
    e.live = false;
    --m_State->liveCount;
    if (m_State->depth > 0) {
      ++m_State->dead;
    } else {
      Token t = e.token;
      std::erase_if(m_State->entries, [t](const Entry& x) { return x.token == t; });
    }
    return true;
  }

  std::shared_ptr<State> m_State;
};

}  // namespace engine
