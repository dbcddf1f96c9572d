#pragma once
// The wrapper a script holds for a library tween. Wrappers are pooled per concrete type: one is
// lent to the script from the tween's creation until the library kills the tween, then goes back
// to its pool and is handed out again for the next tween of that type.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "orvex/tween/Enums.h"
#include "tween/lib/Tween.h"

namespace Orvex::Tweening {

using Action = std::function<void()>;

class Tween {
 public:
  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // A wrapper of type T around `tween`, from T's pool when it has one idle.
  template <class T>
  static T* Get(tween::Tween* tween) {
    auto& stack = m_TweenPool()[std::type_index(typeid(T))];
    T* wrapper;
    if (stack.empty()) {
      auto made = std::make_unique<T>();
      wrapper = made.get();
      AllWrappers().push_back(std::move(made));
    } else {
      wrapper = static_cast<T*>(stack.back());
      stack.pop_back();
    }
    wrapper->Init(tween);
    return wrapper;
  }
  // Back onto the stack of its type; nothing happens when that type has no stack.
  static void Release(Tween* t);
  // Idle wrappers of type T.
  template <class T>
  static size_t PooledCount() {
    auto& pool = m_TweenPool();
    auto it = pool.find(std::type_index(typeid(T)));
    return it == pool.end() ? 0 : it->second.size();
  }

  // The teardown of the process: every wrapper idle, holding no tween and no callback.
  static void Shutdown();

  // Takes over the library tween's kill callback and wraps the tween.
  void Init(tween::Tween* tween);
  // The wrapped tween while it lives, else null.
  tween::Tween* innerTween() const { return m_InnerTween; }

  // Settings forward to the library tween and return the wrapper; on a killed tween they do
  // nothing, except SetTimeScale, which fails.
  Tween* OnComplete(Action action);
  Tween* OnKill(Action action);
  Tween* OnPause(Action action);
  Tween* OnPlay(Action action);
  Tween* OnRewind(Action action);
  Tween* OnStart(Action action);
  Tween* OnStepComplete(Action action);
  Tween* OnUpdate(Action action);
  Tween* OnWaypointChange(std::function<void(int)> action);
  Tween* SetAutoKill();
  Tween* SetAutoKill(bool autoKillOnCompletion);
  Tween* SetDelay(float delay);
  Tween* SetEase(Ease ease);
  Tween* SetEase(Ease ease, float overshoot);
  Tween* SetEase(Ease ease, float amplitude, float period);
  Tween* SetId(tween::Key id);
  Tween* SetLoops(int loops);
  Tween* SetLoops(int loops, LoopType loopType);
  Tween* SetRecyclable();
  Tween* SetRecyclable(bool recyclable);
  Tween* SetRelative();
  Tween* SetRelative(bool isRelative);
  Tween* SetSpeedBased();
  Tween* SetSpeedBased(bool isSpeedBased);
  Tween* SetTarget(tween::Key target);
  Tween* SetUpdate(bool isIndependentUpdate);
  Tween* SetUpdate(UpdateType updateType);
  Tween* SetUpdate(UpdateType updateType, bool isIndependentUpdate);
  // Raises InvalidOperationException on a wrapper whose tween has been killed.
  Tween* SetTimeScale(float timeScale);

 protected:
  tween::Tween* m_InnerTween = nullptr;
  Action m_OnKill;

 private:
  void OnInnerKilled();
  static std::unordered_map<std::type_index, std::vector<Tween*>>& m_TweenPool();
  // Pools only grow; this keeps every wrapper ever made.
  static std::vector<std::unique_ptr<Tween>>& AllWrappers();
};

}  // namespace Orvex::Tweening
