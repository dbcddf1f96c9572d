#pragma once
// engine::Behaviour: a component with an enabled flag that receives the life-cycle calls, in the
// order engines use:
//   Awake      once, when the component first exists on a node active in a scene (at AddComponent,
//              when an active copy is instantiated, or on the node's first activation); also for
//              disabled behaviours.
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake).
//   Start      once, before its first Update, in the start phase of the next frame loop step;
//              behaviours enabled during a frame start (and update) from the next frame.
//   Update / LateUpdate   once per frame while enabled and active, in creation order.
//   OnDisable  when disabled, deactivated, or before OnDestroy.
//   OnDestroy  when destroyed, only if it was woken (Awake ran).
//   OnApplicationQuit / OnApplicationPause(bool) / OnApplicationFocus(bool)  raised through
//              Application; OnRenderObject after the render phase's cameras drew.
// A component on a template (a node outside every scene) receives nothing until a copy is placed.
// Exceptions thrown by these calls are logged and do not stop the frame. A behaviour whose class
// leaves Update, LateUpdate or OnRenderObject as they are here is walked past in that phase after
// its first call, so idle components cost a frame nothing.
// Routines: StartCoroutine / StopCoroutine / StopAllCoroutines (see Coroutine.h); deactivating the
// node or destroying the behaviour stops them, disabling the behaviour does not.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component, "engine.Behaviour")

 public:
  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return m_Enabled; }
  void set_enabled(bool value);
  // Enabled, on a node active in a scene, and OnEnable has run.
  bool isActiveAndEnabled() const { return m_EnableCalled; }
  // The UI's "is this behaviour active" test; subclasses may add conditions.
  virtual bool IsActive() const { return isActiveAndEnabled(); }
  bool IsDestroyed() const { return destroyed(); }
  bool awoken() const { return m_Awoken; }
  bool started() const { return m_Started; }

  std::shared_ptr<Coroutine> StartCoroutine(std::unique_ptr<RoutineBody> body);
  std::shared_ptr<Coroutine> StartCoroutine(Routine routine);
  void StopCoroutine(const std::shared_ptr<Coroutine>& routine);
  void StopAllCoroutines();
  // Calls fn after `seconds` of game time (a routine owned by this behaviour).
  std::shared_ptr<Coroutine> Invoke(std::function<void()> fn, float seconds);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { m_Unused |= kNoUpdate; }
  virtual void LateUpdate() { m_Unused |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnRenderObject() { m_Unused |= kNoRenderObject; }

  static void Describe(Descriptor<Behaviour>& d);

 protected:
  void HandleBecameLive() override;
  void HandleBecameDead() override;
  void HandleDestroy() override;

 private:
  friend class LifeCycle;
  void CallEnable();
  void CallDisable();

  // The frame calls this behaviour's class does not override (found on their first call).
  static constexpr unsigned char kNoUpdate = 1, kNoLateUpdate = 2, kNoRenderObject = 4;
  unsigned char m_Unused = 0;
  // Its place in the list waiting for Start, or kNotPending.
  static constexpr std::size_t kNotPending = ~std::size_t{0};
  std::size_t m_PendingPlace = kNotPending;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_EnableCalled = false;
  bool m_DestroyCalled = false;
};

}  // namespace engine
