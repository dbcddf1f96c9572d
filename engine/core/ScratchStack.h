#pragma once
// ScratchStack<T>: reusable vectors for snapshots taken on hot paths (a node's components before
// calling into them, the graphics below a mask), so taking one allocates nothing once warm. One
// slot per nesting level: a handler called while a snapshot is held may take another.
//   ScratchStack<T>::Lease lease(ScratchStack<T>::Shared());
//   std::vector<T>& items = lease.items();  // empty; cleared again when the lease ends
// Main thread only, as the scene is.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class ScratchStack {
 public:
  class Lease {
   public:
    explicit Lease(ScratchStack& s) : m_Stack(s) {
      if (s.m_Depth == s.m_Slots.size()) s.m_Slots.emplace_back();
      m_Items = &s.m_Slots[s.m_Depth++];
    }
    ~Lease() {
      m_Items->clear();
      --m_Stack.m_Depth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& items() { return *m_Items; }

   private:
    ScratchStack& m_Stack;
    std::vector<T>* m_Items;
  };

  // One stack per item type for the whole process (never destroyed: exit-time releases may use it).
  static ScratchStack& Shared() {
    static auto* s = new ScratchStack();
    return *s;
  }

 private:
  std::deque<std::vector<T>> m_Slots;  // a deque keeps leased slots in place as it grows
  std::size_t m_Depth = 0;
};

}  // namespace engine
