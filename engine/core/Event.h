#pragma once
// engine::Event<Args...>: a multicast callback list with stable subscriber order.
//  - Add(fn) returns a token; Add(key, fn) also gives the subscription an identity (a target
//    object and a method, e.g. CallbackKey::Of(this, &T::OnClick)), so Remove(key) takes away the
//    same callback, as a delegate's "-=" does (the most recently added match goes first).
//  - Add, Remove(token), Remove(key) and Contains(key) take constant time (amortised): a token
//    names its slot directly and each key keeps the chain of its own subscriptions, so a list of
//    many subscribers that leave one by one is torn down in linear time.
//  - Invoke raises the subscribers present when it starts, in order. A subscriber removed during
//    the raise is not called afterwards; one added during the raise is called from the next raise.
//  - Raising allocates nothing; nested raises are fine, and an event destroyed by one of its own
//    handlers stops calling the rest.
//  - Many small subscribers of one kind can join as members of an EventBatch (Add(batch, item)):
//    the raise hands each member's item to the batch as it reaches it and lets the batch do the
//    gathered work in one go before the next subscriber outside the batch runs, and at the end.
//    Members keep their place in the order, count as subscribers and leave like any other.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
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

struct CallbackKeyHash {
  std::size_t operator()(const CallbackKey& k) const noexcept {
    std::size_t h = std::hash<const void*>{}(k.target);
    for (std::uintptr_t m : k.method) h ^= std::hash<std::uintptr_t>{}(m) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  }
};

// Gathers the members reached by a raise (Gather, which must not fail or call out), then does
// their work together (Run, which may fail like any handler). Members are raised without
// arguments. The batch outlives its members.
class EventBatch {
 public:
  virtual void Gather(std::uint32_t item) = 0;
  virtual void Run() = 0;

 protected:
  ~EventBatch() = default;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  // Names one subscription: its slot and the slot's generation, so a token of a subscription
  // that has gone never removes a later one. Never 0.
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
  // Adds a member of batch, which item names to it.
  Token Add(EventBatch& batch, std::uint32_t item) {
    static_assert(sizeof...(Args) == 0, "batch members are raised without arguments");
    return AddEntry(CallbackKey{}, false, nullptr, &batch, item);
  }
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
    const std::uint64_t index = (token & 0xffffffffu);
    if (index == 0 || index > m_State->slots.size()) return false;
    const auto slot = static_cast<std::uint32_t>(index - 1);
    const Slot& s = m_State->slots[slot];
    if (s.pos == kNone || s.gen != static_cast<std::uint32_t>(token >> 32)) return false;
    m_State->Kill(slot);
    return true;
  }
  bool Remove(const CallbackKey& key) {
    if (!m_State) return false;
    auto it = m_State->newestByKey.find(key);
    if (it == m_State->newestByKey.end()) return false;
    m_State->Kill(it->second);
    return true;
  }
  bool Contains(const CallbackKey& key) const {
    return m_State && m_State->newestByKey.find(key) != m_State->newestByKey.end();
  }
  void Clear() {
    if (!m_State) return;
    State& s = *m_State;
    ++s.depth;  // one compaction at the end, not one per subscriber
    for (std::size_t i = 0; i < s.entries.size(); ++i)
      if (s.entries[i].live) s.Kill(s.entries[i].slot);
    --s.depth;
    s.MaybeCompact();
  }
  std::size_t Count() const { return m_State ? m_State->liveCount : 0; }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    Each([&](const Handler& h) { h(args...); }, [](EventBatch& b) { b.Run(); });
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  // Invoke, except that a failing subscriber does not stop the later ones: every subscriber runs
  // and the first failure is handed back (null when none failed).
  std::exception_ptr InvokeAll(Args... args) const {
    std::exception_ptr first;
    auto guarded = [&](auto&& run) {
      try {
        run();
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    };
    Each([&](const Handler& h) { guarded([&] { h(args...); }); }, [&](EventBatch& b) { guarded([&] { b.Run(); }); });
    return first;
  }

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  template <class Call, class RunBatch>
  void Each(const Call& call, const RunBatch& runBatch) const {
    if (!m_State || m_State->liveCount == 0) return;
    std::shared_ptr<State> keep = m_State;  // a handler may destroy this event's owner
    State& s = *keep;
    const std::size_t n = s.entries.size();
    ++s.depth;
    struct Guard {
      State& s;
      ~Guard() {
        if (--s.depth == 0) s.MaybeCompact();
      }
    } guard{s};
    EventBatch* gathering = nullptr;  // the batch whose members were reached last
    for (std::size_t i = 0; i < n && !s.closed; ++i) {
      if (!s.entries[i].live) continue;
      EventBatch* batch = s.entries[i].batch;
      if (gathering && gathering != batch) {
        // Running the batch may add subscribers (moving the vector) or remove this one.
        runBatch(*std::exchange(gathering, nullptr));
        if (s.closed || !s.entries[i].live) continue;
      }
      if (batch) {
        gathering = batch;
        batch->Gather(s.entries[i].item);
        continue;
      }
      // Hold the handler: it may add subscribers (moving the vector) or remove itself.
      std::shared_ptr<const Handler> h = s.entries[i].handler;
      call(*h);
    }
    if (gathering) runBatch(*gathering);
  }

  struct Entry {
    CallbackKey key;
    std::shared_ptr<const Handler> handler;
    EventBatch* batch;  // set for a batch's member, which has no handler
    std::uint32_t item;
    std::uint32_t slot;
    bool keyed;
    bool live;
  };
  // Where a subscription is now, and its neighbours among the subscriptions with the same key.
  struct Slot {
    std::uint32_t gen = 1;
    std::uint32_t pos = kNone;
    std::uint32_t olderSameKey = kNone;
    std::uint32_t newerSameKey = kNone;
  };
  struct State {
    std::vector<Entry> entries;  // in subscription order; removed ones stay until compaction
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::unordered_map<CallbackKey, std::uint32_t, CallbackKeyHash> newestByKey;
    std::size_t liveCount = 0;
    std::size_t dead = 0;
    int depth = 0;
    bool closed = false;  // the event itself is gone: a raise in progress stops

    void Kill(std::uint32_t slot) {
      Slot& s = slots[slot];
      Entry& e = entries[s.pos];
      e.live = false;
      e.handler.reset();  // a raise in progress holds its own reference
      if (e.keyed) {
        if (s.newerSameKey != kNone) {
          slots[s.newerSameKey].olderSameKey = s.olderSameKey;
        } else if (s.olderSameKey != kNone) {
          newestByKey[e.key] = s.olderSameKey;
        } else {
          newestByKey.erase(e.key);
        }
        if (s.olderSameKey != kNone) slots[s.olderSameKey].newerSameKey = s.newerSameKey;
      }
      s.pos = kNone;
      s.olderSameKey = s.newerSameKey = kNone;
      ++s.gen;
      freeSlots.push_back(slot);
      --liveCount;
      ++dead;
      if (depth == 0) MaybeCompact();
    }
    // Drops removed entries once they are at least half the list: amortised constant per removal.
    void MaybeCompact() {
      if (dead == 0 || dead < liveCount) return;
      std::size_t out = 0;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].live) continue;
        if (out != i) entries[out] = std::move(entries[i]);
        slots[entries[out].slot].pos = static_cast<std::uint32_t>(out);
        ++out;
      }
      entries.resize(out);
      dead = 0;
    }
  };

  void Close() {
    if (m_State) m_State->closed = true;
  }
  Token AddEntry(const CallbackKey& key, bool keyed, Handler h, EventBatch* batch = nullptr, std::uint32_t item = 0) {
    if (!h && !batch) return 0;
    if (!m_State) m_State = std::make_shared<State>();
    State& s = *m_State;
    std::uint32_t slot;
    if (!s.freeSlots.empty()) {
      slot = s.freeSlots.back();
      s.freeSlots.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(s.slots.size());
      s.slots.emplace_back();
    }
    s.entries.push_back(
        Entry{key, batch ? nullptr : std::make_shared<const Handler>(std::move(h)), batch, item, slot, keyed, true});
    Slot& sl = s.slots[slot];
    sl.pos = static_cast<std::uint32_t>(s.entries.size() - 1);
    if (keyed) {
      auto [it, fresh] = s.newestByKey.try_emplace(key, slot);
      if (!fresh) {
        sl.olderSameKey = it->second;
        s.slots[it->second].newerSameKey = slot;
        it->second = slot;
      }
    }
    ++s.liveCount;
    return (static_cast<Token>(sl.gen) << 32) | (static_cast<Token>(slot) + 1);
  }

  std::shared_ptr<State> m_State;
};

}  // namespace engine
