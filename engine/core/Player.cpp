/*
 * Runs the game frame by frame. Step sets the clock, then goes through the phases in a fixed
 * order, combining the engine's own work with the hooks registered for each phase, and carries out
 * due destroys between the end-of-frame hooks and rendering. Hooks and frame flags sit in one
 * process-wide state, whose phase lists keep their shape while hooks run. Reset closes the world
 * and then calls the reset hooks; Shutdown does a Reset first and then calls the shutdown hooks
 * stage by stage.
 */
#include "engine/core/Player.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Input.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Sizes the hook table, so Render must keep the highest value in FramePhase; a phase above it
// would index past the array.
constexpr int kPhaseCount = static_cast<int>(FramePhase::Render) + 1;

struct Hook {
  Player::HookId id;
  int order;
  // Shared, so that RunHooks and the snapshots in Reset and Shutdown still hold the function if
  // the hook is removed during the call.
  std::shared_ptr<const std::function<void()>> fn;
  // False once a phase hook is removed; the entry stays in its list until Settle erases it.
  bool live;
};

struct PlayerState {
  std::vector<Hook> hooks[kPhaseCount];
  std::vector<std::pair<int, Hook>> added;  // phase, hook: registered while hooks ran
  std::vector<Hook> resetHooks;
  std::vector<std::pair<ShutdownStage, Hook>> shutdownHooks;
  // Depth of nested RunHooks calls; Settle changes the phase lists only at zero.
  int running = 0;
  bool stepping = false;
  bool render = true;
  FramePhase phase = FramePhase::Input;
  Player::HookId nextId = 1;
  bool haveLastWall = false;
  std::chrono::steady_clock::time_point lastWall;
};

PlayerState& P() {
  // Never destroyed: objects released during exit may still reach it.
  static PlayerState* p = new PlayerState;
  return *p;
}

void InsertHook(std::vector<Hook>& v, Hook h) {
  // upper_bound places a hook after those of equal order: adding order 0 to a list with orders 0
  // and 10 puts it between them, so equal hooks run as registered.
  auto it = std::upper_bound(v.begin(), v.end(), h, [](const Hook& a, const Hook& b) { return a.order < b.order; });
  v.insert(it, std::move(h));
}

// Applies the removals and additions held back while hooks ran. A nested RunHooks leaves this to
// the outermost one, whose loop still relies on its indexes.
void Settle() {
  PlayerState& p = P();
  if (p.running > 0) return;
  for (auto& v : p.hooks) std::erase_if(v, [](const Hook& h) { return !h.live; });
  for (auto& [phase, h] : p.added) InsertHook(p.hooks[phase], std::move(h));
  p.added.clear();
}

void RunHooks(FramePhase phase) {
  PlayerState& p = P();
  p.phase = phase;
  auto& v = p.hooks[static_cast<int>(phase)];
  ++p.running;
  // The size holds for the whole loop, as additions wait in p.added and removals only clear the
  // live flag.
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!v[i].live) continue;
    auto fn = v[i].fn;
    LifeCycle::SafeCall(*fn);
  }
  --p.running;
  Settle();
}

}  // namespace

// Returns 0 for an empty function; real ids start at 1. A hook added by a running Input hook joins
// its list when the Input hooks finish: one for Update runs in the same frame, one for Input in
// the next.
Player::HookId Player::AddHook(FramePhase phase, std::function<void()> fn, int order) {
  if (!fn) return 0;
  PlayerState& p = P();
  Hook h{p.nextId++, order, std::make_shared<const std::function<void()>>(std::move(fn)), true};
  HookId id = h.id;
  if (p.running > 0)
    p.added.emplace_back(static_cast<int>(phase), std::move(h));
  else
    InsertHook(p.hooks[static_cast<int>(phase)], std::move(h));
  return id;
}

Player::HookId Player::AddResetHook(std::function<void()> fn) {
  if (!fn) return 0;
  PlayerState& p = P();
  Hook h{p.nextId++, 0, std::make_shared<const std::function<void()>>(std::move(fn)), true};
  p.resetHooks.push_back(h);
  return h.id;
}

Player::HookId Player::AddShutdownHook(ShutdownStage stage, std::function<void()> fn) {
  if (!fn) return 0;
  PlayerState& p = P();
  Hook h{p.nextId++, 0, std::make_shared<const std::function<void()>>(std::move(fn)), true};
  p.shutdownHooks.emplace_back(stage, h);
  return h.id;
}

// Ids come from one counter shared by all lists, so at most one entry can match, whichever list is
// searched first.
bool Player::RemoveHook(HookId id) {
  PlayerState& p = P();
  auto down = std::find_if(p.shutdownHooks.begin(), p.shutdownHooks.end(), [id](auto& e) { return e.second.id == id; });
  if (down != p.shutdownHooks.end()) {
    p.shutdownHooks.erase(down);
    return true;
  }
  auto reset = std::find_if(p.resetHooks.begin(), p.resetHooks.end(), [id](const Hook& h) { return h.id == id; });
  if (reset != p.resetHooks.end()) {
    p.resetHooks.erase(reset);
    return true;
  }
  for (auto& v : p.hooks)
    for (auto& h : v)
      if (h.id == id && h.live) {
        h.live = false;
        // Settle may erase the entry h refers to, so the loops must be left right after it.
        Settle();
        return true;
      }
  // A hook removed before it was merged can be erased at once, since RunHooks does not iterate
  // this list.
  auto it = std::find_if(p.added.begin(), p.added.end(), [id](auto& e) { return e.second.id == id; });
  if (it != p.added.end()) {
    p.added.erase(it);
    return true;
  }
  return false;
}

void Player::Step(float dt) {
  PlayerState& p = P();
  if (p.stepping) {
    Log::Error("Player::Step called from inside a frame; ignored");
    return;
  }
  p.stepping = true;
  // Clears the flag however the frame ends, even by an exception. It is created after the
  // nested-call check, so a refused inner Step leaves the outer frame's flag set.
  struct Done {
    ~Done() { P().stepping = false; }
  } done;

  Time::BeginFrame(dt);

  // Set by hand because the engine's work comes before RunHooks, which would otherwise be the
  // first to update currentPhase().
  p.phase = FramePhase::Input;
  Input::BeginFrame();
  Application::DeliverMessages();
  RunHooks(FramePhase::Input);
  Input::WarnIfPointerEventsUntaken();

  LifeCycle::RunStart();
  RunHooks(FramePhase::FixedUpdate);

  p.phase = FramePhase::Update;
  LifeCycle::RunUpdate();
  RunHooks(FramePhase::Update);

  p.phase = FramePhase::Routines;
  Coroutine::RunRoutinePhase();
  RunHooks(FramePhase::Routines);

  p.phase = FramePhase::LateUpdate;
  LifeCycle::RunLateUpdate();
  RunHooks(FramePhase::LateUpdate);

  RunHooks(FramePhase::Tweens);
  RunHooks(FramePhase::CanvasUpdate);

  p.phase = FramePhase::EndOfFrame;
  Coroutine::RunEndOfFramePhase();
  RunHooks(FramePhase::EndOfFrame);

  // Comes before rendering, so render hooks run after this frame's due destroys. A Destroy asked
  // for while rendering waits for the next frame's pass.
  Object::ProcessPendingDestroys();

  if (p.render) {
    RunHooks(FramePhase::Render);
    LifeCycle::RunRenderObject();
  }

  if (Prefs::dirty()) Prefs::Save();
}

void Player::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Player::StepRealtime() {
  PlayerState& p = P();
  auto now = std::chrono::steady_clock::now();
  // The first call, and the first after Reset, has no earlier reading and steps by 0; a call 16 ms
  // after the previous one steps by 0.016.
  float dt = p.haveLastWall ? std::chrono::duration<float>(now - p.lastWall).count() : 0.0f;
  p.lastWall = now;
  p.haveLastWall = true;
  Step(dt);
}

bool Player::stepping() { return P().stepping; }
FramePhase Player::currentPhase() { return P().phase; }
bool Player::renderEnabled() { return P().render; }
void Player::set_renderEnabled(bool on) { P().render = on; }

void Player::Reset() {
  Coroutine::StopEverything();
  Scene::CloseAll();
  Object::ClearPendingDestroys();
  // Repeated in case closing the scenes started new routines. The pending destroys are likewise
  // cleared only after the closing, which drops those it queued.
  Coroutine::StopEverything();
  Input::Reset();
  Time::Reset();
  Application::Reset();
  PlayerState& p = P();
  p.haveLastWall = false;
  p.phase = FramePhase::Input;
  // A snapshot: a hook may add or remove reset hooks.
  std::vector<Hook> hooks = p.resetHooks;
  for (const Hook& h : hooks) {
    // A reset hook removed by an earlier one is skipped, and one added during this loop first runs
    // at the next Reset.
    bool stillRegistered =
        std::any_of(p.resetHooks.begin(), p.resetHooks.end(), [&h](const Hook& r) { return r.id == h.id; });
    if (stillRegistered) LifeCycle::SafeCall(*h.fn);
  }
}

void Player::Shutdown() {
  Reset();
  PlayerState& p = P();
  for (ShutdownStage stage : {ShutdownStage::Framework, ShutdownStage::Libraries, ShutdownStage::Engine}) {
    // A snapshot: a hook may make (and so register) another registry.
    std::vector<Hook> hooks;
    // Newest first within a stage: hooks A then B run as B, A. The list is read anew for each
    // stage, so a hook registered meanwhile for a later stage still runs.
    for (auto it = p.shutdownHooks.rbegin(); it != p.shutdownHooks.rend(); ++it)
      if (it->first == stage) hooks.push_back(it->second);
    for (const Hook& h : hooks) LifeCycle::SafeCall(*h.fn);
  }
}

}  // namespace engine
