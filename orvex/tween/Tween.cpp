/*
 * Lends pooled wrappers to scripts and ties each loan to the life of one library tween. Get takes
 * a wrapper from the pool or makes one, and Init hooks it to the tween's kill callback. Until the
 * kill, settings pass straight through to the library; then OnInnerKilled runs the script's own
 * callback and puts the wrapper back. The pools hold raw pointers to idle wrappers, while
 * AllWrappers owns every wrapper, lent or idle.
 */
#include "orvex/tween/Tween.h"

#include "engine/base/Exception.h"
#include "engine/core/Player.h"
#include "orvex/tween/Sequence.h"
#include "orvex/tween/Tweener.h"
#include "tween/lib/Sequence.h"
#include "tween/lib/Tweener.h"

namespace Orvex::Tweening {

// Never destroyed, like the library's tweens they wrap; the player's teardown idles them.
std::unordered_map<std::type_index, std::vector<Tween*>>& Tween::m_TweenPool() {
  // A function-local static is initialised once, so the shutdown hook is registered once, together
  // with the pool. Get asks for the pool before it makes a wrapper, so the hook is in place before
  // the first wrapper exists.
  static auto* pool = [] {
    auto* made = new std::unordered_map<std::type_index, std::vector<Tween*>>();
    engine::Player::AddShutdownHook(engine::ShutdownStage::Framework, &Tween::Shutdown);
    return made;
  }();
  return *pool;
}

// Growing this vector moves the unique_ptrs but not the wrappers, so the raw pointers in the pools
// and in the kill lambdas stay valid.
std::vector<std::unique_ptr<Tween>>& Tween::AllWrappers() {
  static auto* all = new std::vector<std::unique_ptr<Tween>>();
  return *all;
}

void Tween::Shutdown() {
  // Every wrapper lets go of its tween (the library frees it next, without callbacks) and of the
  // script's callbacks while the Lua state is still open, and is idle again.
  auto& pool = m_TweenPool();
  // Idle wrappers already sit in a stack, and the loop below pushes every wrapper. With three
  // wrappers, two of them idle, each ends up pooled once; without the clearing there would be five
  // entries, and one wrapper could be lent to two tweens at a time.
  for (auto& [type, stack] : pool) stack.clear();
  for (const auto& wrapper : AllWrappers()) {
    wrapper->m_InnerTween = nullptr;
    wrapper->m_OnKill = nullptr;
    // Tween has a virtual destructor, so typeid gives the concrete type, the same key that Get
    // used when it made the wrapper.
    pool[std::type_index(typeid(*wrapper))].push_back(wrapper.get());
  }
}

// There is no check for duplicates, so release a wrapper once per loan. m_InnerTween is left as it
// is; OnInnerKilled clears it before calling this.
void Tween::Release(Tween* t) {
  if (!t) return;
  auto& pool = m_TweenPool();
  auto it = pool.find(std::type_index(typeid(*t)));
  if (it != pool.end()) it->second.push_back(t);
}

// Clearing m_OnKill keeps a callback from an earlier loan from firing for the new tween.
void Tween::Init(tween::Tween* tween) {
  m_InnerTween = tween;
  m_OnKill = nullptr;
  if (tween) tween->OnKill([this] { OnInnerKilled(); });
}

// The callback is moved to a local first, so a script that sets a new OnKill while it runs does
// not replace the function being executed. The wrapper is not pooled yet at that point, so a tween
// created inside the callback gets a different wrapper.
void Tween::OnInnerKilled() {
  Action onKill = std::move(m_OnKill);
  m_OnKill = nullptr;
  // The wrapper goes back to its pool even when the script's callback fails.
  struct ReleaseOnExit {
    Tween* self;
    // Runs on a normal return and also while an exception unwinds. The pointer is cleared before
    // the release, so an idle wrapper never shows a dead tween.
    ~ReleaseOnExit() {
      self->m_InnerTween = nullptr;
      Release(self);
    }
  } release{this};
  if (onKill) onKill();
}

// Expands to two statements and leaves the last semicolon to the caller, so it must end a braced
// body. On a dead wrapper the arguments are not evaluated and nothing is moved.
#define ORVEX_TWEEN_FORWARD(call)       \
  if (m_InnerTween) m_InnerTween->call; \
  return this

Tween* Tween::OnComplete(Action action) { ORVEX_TWEEN_FORWARD(OnComplete(std::move(action))); }
// Kept in the wrapper instead of forwarded, because the library's kill callback is the lambda from
// Init that brings the wrapper back to its pool.
Tween* Tween::OnKill(Action action) {
  m_OnKill = std::move(action);
  return this;
}
Tween* Tween::OnPause(Action action) { ORVEX_TWEEN_FORWARD(OnPause(std::move(action))); }
Tween* Tween::OnPlay(Action action) { ORVEX_TWEEN_FORWARD(OnPlay(std::move(action))); }
Tween* Tween::OnRewind(Action action) { ORVEX_TWEEN_FORWARD(OnRewind(std::move(action))); }
Tween* Tween::OnStart(Action action) { ORVEX_TWEEN_FORWARD(OnStart(std::move(action))); }
Tween* Tween::OnStepComplete(Action action) { ORVEX_TWEEN_FORWARD(OnStepComplete(std::move(action))); }
Tween* Tween::OnUpdate(Action action) { ORVEX_TWEEN_FORWARD(OnUpdate(std::move(action))); }
Tween* Tween::OnWaypointChange(std::function<void(int)> action) {
  ORVEX_TWEEN_FORWARD(OnWaypointChange(std::move(action)));
}
Tween* Tween::SetAutoKill() { return SetAutoKill(true); }
Tween* Tween::SetAutoKill(bool v) { ORVEX_TWEEN_FORWARD(SetAutoKill(v)); }
Tween* Tween::SetDelay(float delay) { ORVEX_TWEEN_FORWARD(SetDelay(delay)); }
Tween* Tween::SetEase(Ease ease) { ORVEX_TWEEN_FORWARD(SetEase(ease)); }
Tween* Tween::SetEase(Ease ease, float overshoot) { ORVEX_TWEEN_FORWARD(SetEase(ease, overshoot)); }
Tween* Tween::SetEase(Ease ease, float amplitude, float period) {
  ORVEX_TWEEN_FORWARD(SetEase(ease, amplitude, period));
}
Tween* Tween::SetId(tween::Key id) { ORVEX_TWEEN_FORWARD(SetId(std::move(id))); }
Tween* Tween::SetLoops(int loops) { ORVEX_TWEEN_FORWARD(SetLoops(loops)); }
Tween* Tween::SetLoops(int loops, LoopType loopType) { ORVEX_TWEEN_FORWARD(SetLoops(loops, loopType)); }
Tween* Tween::SetRecyclable() { return SetRecyclable(true); }
Tween* Tween::SetRecyclable(bool v) { ORVEX_TWEEN_FORWARD(SetRecyclable(v)); }
Tween* Tween::SetRelative() { return SetRelative(true); }
Tween* Tween::SetRelative(bool v) { ORVEX_TWEEN_FORWARD(SetRelative(v)); }
Tween* Tween::SetSpeedBased() { return SetSpeedBased(true); }
Tween* Tween::SetSpeedBased(bool v) { ORVEX_TWEEN_FORWARD(SetSpeedBased(v)); }
Tween* Tween::SetTarget(tween::Key target) { ORVEX_TWEEN_FORWARD(SetTarget(std::move(target))); }
Tween* Tween::SetUpdate(bool independent) { ORVEX_TWEEN_FORWARD(SetUpdate(independent)); }
Tween* Tween::SetUpdate(UpdateType updateType) { ORVEX_TWEEN_FORWARD(SetUpdate(updateType, false)); }
Tween* Tween::SetUpdate(UpdateType updateType, bool independent) {
  ORVEX_TWEEN_FORWARD(SetUpdate(updateType, independent));
}
#undef ORVEX_TWEEN_FORWARD

Tween* Tween::SetTimeScale(float timeScale) {
  if (!m_InnerTween)
    throw engine::InvalidOperationException("SetTimeScale: the tween has been killed; its wrapper is no longer valid");
  m_InnerTween->set_timeScale(timeScale);
  return this;
}

// ---- Tweener ----

Tweener* Tweener::From() { return From(false); }
Tweener* Tweener::From(bool isRelative) {
  // Init accepts a tween of either kind, so the kind is tested before the downcast; on a mismatch
  // or a dead tween the call does nothing.
  if (m_InnerTween && m_InnerTween->kind() == tween::Tween::Kind::Tweener)
    static_cast<tween::Tweener*>(m_InnerTween)->From(isRelative);
  return this;
}

// ---- Sequence ----

tween::Sequence* Sequence::inner() const {
  // Null covers both a killed tween and one that is not a sequence, so the methods below need a
  // single test.
  return m_InnerTween && m_InnerTween->kind() == tween::Tween::Kind::Sequence
             ? static_cast<tween::Sequence*>(m_InnerTween)
             : nullptr;
}

// The library gets the inner tween, not the wrapper; t stays on loan until its own tween is
// killed. A null t leaves the sequence unchanged, and the chain goes on.
Sequence* Sequence::Append(Tween* t) {
  if (auto* s = inner(); s && t) s->Append(t->innerTween());
  return this;
}
Sequence* Sequence::Join(Tween* t) {
  if (auto* s = inner(); s && t) s->Join(t->innerTween());
  return this;
}
Sequence* Sequence::Prepend(Tween* t) {
  if (auto* s = inner(); s && t) s->Prepend(t->innerTween());
  return this;
}
Sequence* Sequence::Insert(float atPosition, Tween* t) {
  if (auto* s = inner(); s && t) s->Insert(atPosition, t->innerTween());
  return this;
}
Sequence* Sequence::AppendCallback(Action action) {
  if (auto* s = inner()) s->AppendCallback(std::move(action));
  return this;
}
Sequence* Sequence::PrependCallback(Action action) {
  if (auto* s = inner()) s->PrependCallback(std::move(action));
  return this;
}
Sequence* Sequence::InsertCallback(float atPosition, Action action) {
  if (auto* s = inner()) s->InsertCallback(atPosition, std::move(action));
  return this;
}
Sequence* Sequence::AppendInterval(float interval) {
  if (auto* s = inner()) s->AppendInterval(interval);
  return this;
}
Sequence* Sequence::PrependInterval(float interval) {
  if (auto* s = inner()) s->PrependInterval(interval);
  return this;
}

}  // namespace Orvex::Tweening
