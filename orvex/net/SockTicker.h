#pragma once
// The seam through which every connection registers its per-frame message pump: by default a
// per-frame task of the Scheduler (when the scheduler library is linked); a host or a test may
// install another registration (add = run a callback every frame until removed, remove = stop).
// Main thread only.
#include <cstdint>
#include <functional>

namespace Orvex {

class SockTicker {
 public:
  using Tick = std::function<void()>;
  struct Hooks {
    // Registers a callback that runs once per frame; returns an id for remove.
    std::function<std::int64_t(Tick)> add;
    std::function<void(std::int64_t)> remove;
  };

  // A registered pump; removed from the registration it was made with when destroyed.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& other) noexcept : m_Remove(std::move(other.m_Remove)) { other.m_Remove = nullptr; }
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration() { Reset(); }

    void Reset();
    explicit operator bool() const { return static_cast<bool>(m_Remove); }

   private:
    friend class SockTicker;
    std::function<void()> m_Remove;
  };

  // Installs the per-frame registration; connections made from now on use it.
  static void Install(Hooks hooks);
  // Goes back to the default registration.
  static void Uninstall();

  // An empty registration when there is none at all: the connection then is never pumped.
  static Registration Add(Tick tick);
};

}  // namespace Orvex
