#pragma once
// Frame-stepped routines.
//  - A routine body is anything implementing RoutineBody::Resume(), which runs up to the next wait
//    and returns it (or nothing when finished). engine::Routine makes a C++20 coroutine one:
//        engine::Routine Blink(Node* n) {
//          for (;;) { n->SetActive(!n->activeSelf()); co_yield engine::Yield::Seconds(0.5f); }
//        }
//    `co_yield OtherRoutine()` runs a nested routine to its end before going on. The script layer
//    implements RoutineBody over a Lua coroutine.
//  - Waits (Yield): NextFrame, EndOfFrame, Seconds (scaled game time), SecondsRealtime, Until
//    (an AsyncOperation finishing, a predicate becoming true), Nested (another body, run to its
//    end), Wait (a Coroutine started elsewhere).
//  - Behaviour::StartCoroutine runs the body at once up to its first wait and returns a Coroutine
//    handle; routines resume in the frame loop's routine phase (after Update), end-of-frame waits
//    in the end-of-frame phase. A routine stops when stopped, when its behaviour is destroyed or
//    its node deactivated; an exception thrown by a body is logged and ends that routine.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Behaviour;
class Coroutine;
class RoutineBody;

class Yield {
 public:
  enum class Kind { NextFrame, EndOfFrame, Seconds, SecondsRealtime, Async, Predicate, Nested, Wait };

  static Yield NextFrame() { return Yield(Kind::NextFrame); }
  static Yield EndOfFrame() { return Yield(Kind::EndOfFrame); }
  static Yield Seconds(float s) {
    Yield y(Kind::Seconds);
    y.m_Seconds = s;
    return y;
  }
  static Yield SecondsRealtime(float s) {
    Yield y(Kind::SecondsRealtime);
    y.m_Seconds = s;
    return y;
  }
  static Yield Until(std::shared_ptr<AsyncOperation> op) {
    Yield y(Kind::Async);
    y.m_Op = std::move(op);
    return y;
  }
  static Yield Until(std::function<bool()> condition) {
    Yield y(Kind::Predicate);
    y.m_Predicate = std::move(condition);
    return y;
  }
  static Yield While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
  }
  static Yield Nested(std::unique_ptr<RoutineBody> body);
  static Yield Wait(std::shared_ptr<Coroutine> started) {
    Yield y(Kind::Wait);
    y.m_Coroutine = std::move(started);
    return y;
  }

  Kind kind() const { return m_Kind; }
  float seconds() const { return m_Seconds; }
  const std::shared_ptr<AsyncOperation>& operation() const { return m_Op; }
  const std::function<bool()>& predicate() const { return m_Predicate; }
  std::unique_ptr<RoutineBody>& nested() { return m_Nested; }
  const std::shared_ptr<Coroutine>& coroutine() const { return m_Coroutine; }

 private:
  explicit Yield(Kind k) : m_Kind(k) {}
  Kind m_Kind;
  float m_Seconds = 0.0f;
  std::shared_ptr<AsyncOperation> m_Op;
  std::function<bool()> m_Predicate;
  std::unique_ptr<RoutineBody> m_Nested;
  std::shared_ptr<Coroutine> m_Coroutine;
};

class RoutineBody {
 public:
  virtual ~RoutineBody() = default;
  // Runs to the next wait; nullopt when the routine has finished.
  virtual std::optional<Yield> Resume() = 0;
};

// A C++20 coroutine as a routine body.
class Routine : public RoutineBody {
 public:
  struct promise_type {
    std::optional<Yield> current;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Yield y) {
      current.emplace(std::move(y));
      return {};
    }
    std::suspend_always yield_value(Routine&& nested);
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_Handle) m_Handle.destroy();
      m_Handle = std::exchange(o.m_Handle, {});
    }
    return *this;
  }
  ~Routine() override {
    if (m_Handle) m_Handle.destroy();
  }

  std::optional<Yield> Resume() override;
  bool done() const { return !m_Handle || m_Handle.done(); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : m_Handle(h) {}
  std::coroutine_handle<promise_type> m_Handle;
};

inline Yield Yield::Nested(std::unique_ptr<RoutineBody> body) {
  Yield y(Kind::Nested);
  y.m_Nested = std::move(body);
  return y;
}

inline std::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
  current.emplace(Yield::Nested(std::make_unique<Routine>(std::move(nested))));
  return {};
}

// A body made of a function called once per step: return a Yield to wait, nullopt to finish.
class FunctionRoutine : public RoutineBody {
 public:
  explicit FunctionRoutine(std::function<std::optional<Yield>()> step) : m_Step(std::move(step)) {}
  std::optional<Yield> Resume() override { return m_Step ? m_Step() : std::nullopt; }

 private:
  std::function<std::optional<Yield>()> m_Step;
};

// A running routine. Handles stay valid after it ends (done() turns true).
class Coroutine : public std::enable_shared_from_this<Coroutine> {
 public:
  // Starts a routine owned by `owner` (may be null for engine-owned routines) and runs it to its
  // first wait. Returns null and starts nothing when the owner is destroyed or inactive.
  static std::shared_ptr<Coroutine> Start(Behaviour* owner, std::unique_ptr<RoutineBody> body);
  static std::shared_ptr<Coroutine> Start(Behaviour* owner, Routine routine) {
    return Start(owner, std::make_unique<Routine>(std::move(routine)));
  }
  static void StopAll(Behaviour* owner);
  // Frame loop: the routine phase and the end-of-frame phase.
  static void RunRoutinePhase();
  static void RunEndOfFramePhase();
  // Ends every routine (used when the world is reset).
  static void StopEverything();
  static std::size_t runningCount();

  bool done() const { return m_Done; }
  bool running() const { return !m_Done; }
  Behaviour* owner() const { return m_Owner; }
  void Stop();

  Coroutine(Behaviour* owner, std::unique_ptr<RoutineBody> body);

 private:
  void Step();
  // False when the wait is already over (a nested routine that finished at once).
  bool Wait(Yield y);
  void Finish();
  void NotifyWaiters();
  bool Ready(bool endOfFrame, std::uint64_t pass) const;
  static void RunPhase(bool endOfFrame);

  Behaviour* m_Owner;
  std::unique_ptr<RoutineBody> m_Body;
  bool m_Done = false;
  bool m_Stepping = false;
  Yield::Kind m_Kind = Yield::Kind::NextFrame;
  std::uint64_t m_WaitSerial = 0;
  int m_WaitFrame = 0;
  float m_Due = 0.0f;
  std::shared_ptr<AsyncOperation> m_Op;
  std::function<bool()> m_Predicate;
  std::shared_ptr<Coroutine> m_Child;  // nested body or waited-on routine
  bool m_OwnsChild = false;
  std::vector<std::weak_ptr<Coroutine>> m_Waiters;
};

}  // namespace engine
