#pragma once
// engine::Player: the frame loop. Step(dt) runs one frame in this order:
//   1. clocks advance (Time::BeginFrame)
//   2. input: queued input becomes current, queued node messages are delivered; Input hooks
//   3. Start of behaviours enabled before this frame
//   4. FixedUpdate hooks (one fixed step per frame)
//   5. Update of every enabled behaviour (creation order); Update hooks
//   6. routines waiting for the next frame, seconds, an operation or a condition; Routines hooks
//   7. LateUpdate of every enabled behaviour; LateUpdate hooks
//   8. Tweens hooks (the tweening library)
//   9. CanvasUpdate hooks (layout, then graphics)
//  10. routines waiting for the end of the frame; EndOfFrame hooks
//  11. deferred destroys are carried out
//  12. Render hooks (cameras, screenshots) and OnRenderObject, when rendering is on
//  13. preferences changed this frame are saved
// Later layers register their phase work with AddHook (lower `order` runs first, then
// registration order). A behaviour enabled during a frame starts and updates from the next one.
// StepRealtime() measures the frame time from the wall clock (interactive --realtime runs).
#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase { Input, FixedUpdate, Update, Routines, LateUpdate, Tweens, CanvasUpdate, EndOfFrame, Render };

// When a process-wide registry is emptied at teardown: the framework's services first (they hold
// script handles and library objects), then the libraries under them (tweens), then the engine's
// own registries (layout and graphic rebuild queues, component lists).
enum class ShutdownStage { Framework, Libraries, Engine };

class Player {
 public:
  using HookId = std::uint64_t;

  static HookId AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
  // Work for Reset(): later layers clear their own per-frame queues and caches here. Reset hooks
  // run at the end of Reset, in registration order, and stay registered like frame hooks.
  static HookId AddResetHook(std::function<void()> fn);
  // Work for Shutdown(): a process-wide registry empties itself here. Registries are never
  // destroyed by static destructors (their order differs between builds), so this is the only
  // place their contents are freed.
  static HookId AddShutdownHook(ShutdownStage stage, std::function<void()> fn);
  // Removes a frame hook, a reset hook or a shutdown hook.
  static bool RemoveHook(HookId id);

  static void Step(float dt);
  static void StepFrames(int frames, float dt);
  // One frame whose delta is the wall time since the previous StepRealtime (0 the first time).
  static void StepRealtime();

  static bool stepping();
  static FramePhase currentPhase();
  static bool renderEnabled();
  static void set_renderEnabled(bool on);

  // Back to a fresh world: every scene closed (their nodes destroyed with their callbacks),
  // routines stopped, pending destroys and input dropped, clocks at zero, then the reset hooks
  // run. Hooks stay registered.
  static void Reset();

  // The process's teardown, before the Lua state closes: Reset(), then the shutdown hooks stage
  // by stage (within a stage, the last registered first, so a registry made on top of another is
  // emptied before it). Hooks stay registered, so a process may shut down, run again and shut
  // down again (tests do).
  static void Shutdown();
};

}  // namespace engine
