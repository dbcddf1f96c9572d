/*
 * Registers the tween enums and the Tween, Tweener and Sequence wrappers with the script binder
 * under Orvex.Tweening names. Each method is bound through a small lambda that picks one C++
 * overload, moves callbacks and keys along, and returns the wrapper pointer, so scripts can chain
 * calls. Targets and ids arrive through the Key traits, whose header has to be included before the
 * lambdas that use Key. The functions share no state; each one works only on the Binder it is
 * given.
 */
#include "orvex/tween/bind_tween.h"

#include <string>
#include <vector>

#include "orvex/tween/OrvexTween.h"
#include "orvex/tween/TweenKeyTraits.h"

namespace Orvex {
namespace {
using Tweening::Ease;
using Tweening::LoopType;
using Tweening::Sequence;
using Tweening::Tween;
using Tweening::TweenCallback;
using Tweening::Tweener;
using Tweening::UpdateType;
using Key = tween::Key;
using Transform = engine::Transform;
using AudioSource = engine::AudioSource;
using Camera = engine::Camera;
using TrailRenderer = engine::TrailRenderer;

// The builder is taken as an rvalue so that the temporary returned by b.Enum can be passed
// straight in. E is deduced from the builder alone, since nested braces give the compiler nothing
// to deduce from; that is why the tables below can be written as bare pairs.
template <class E>
void Values(script::EnumBuilder<E>&& e, std::initializer_list<std::pair<const char*, E>> values) {
  // The names are string literals, so the pointers stay valid for the whole run even if the
  // builder keeps them.
  for (const auto& [name, value] : values) e.Value(name, value);
}
}  // namespace

void BindEase(script::Binder& b) {
  // Registers 35 names. Each entry passes the enumerator itself and not a number, so reordering
  // the enum does not disturb the table. A name paired with the wrong enumerator still compiles,
  // because all the values share one type; check both halves when adding an entry.
  Values(b.Enum<Ease>("Orvex.Tweening.Ease"), {{"Linear", Ease::Linear},
                                               {"SineIn", Ease::SineIn},
                                               {"SineOut", Ease::SineOut},
                                               {"SineInOut", Ease::SineInOut},
                                               {"QuadIn", Ease::QuadIn},
                                               {"QuadOut", Ease::QuadOut},
                                               {"QuadInOut", Ease::QuadInOut},
                                               {"CubicIn", Ease::CubicIn},
                                               {"CubicOut", Ease::CubicOut},
                                               {"CubicInOut", Ease::CubicInOut},
                                               {"QuartIn", Ease::QuartIn},
                                               {"QuartOut", Ease::QuartOut},
                                               {"QuartInOut", Ease::QuartInOut},
                                               {"QuintIn", Ease::QuintIn},
                                               {"QuintOut", Ease::QuintOut},
                                               {"QuintInOut", Ease::QuintInOut},
                                               {"ExpoIn", Ease::ExpoIn},
                                               {"ExpoOut", Ease::ExpoOut},
                                               {"ExpoInOut", Ease::ExpoInOut},
                                               {"CircIn", Ease::CircIn},
                                               {"CircOut", Ease::CircOut},
                                               {"CircInOut", Ease::CircInOut},
                                               {"ElasticIn", Ease::ElasticIn},
                                               {"ElasticOut", Ease::ElasticOut},
                                               {"ElasticInOut", Ease::ElasticInOut},
                                               {"BackIn", Ease::BackIn},
                                               {"BackOut", Ease::BackOut},
                                               {"BackInOut", Ease::BackInOut},
                                               {"BounceIn", Ease::BounceIn},
                                               {"BounceOut", Ease::BounceOut},
                                               {"BounceInOut", Ease::BounceInOut},
                                               {"Flash", Ease::Flash},
                                               {"FlashIn", Ease::FlashIn},
                                               {"FlashOut", Ease::FlashOut},
                                               {"FlashInOut", Ease::FlashInOut}});
}

void BindUpdateType(script::Binder& b) {
  // A script that passes one of these alone to SetUpdate gets the form that sets the independent
  // flag to false.
  Values(b.Enum<UpdateType>("Orvex.Tweening.UpdateType"),
         {{"Normal", UpdateType::Normal}, {"Late", UpdateType::Late}, {"Fixed", UpdateType::Fixed}});
}

void BindLoopType(script::Binder& b) {
  // Used by the two-argument SetLoops; the one-argument form passes no loop type and leaves that
  // choice to the library.
  Values(b.Enum<LoopType>("Orvex.Tweening.LoopType"),
         {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
}

void BindRotateMode(script::Binder& b) {
  using M = tween::RotateMode;
  // This enum and the two path enums come directly from the library's namespace, while Ease,
  // LoopType and UpdateType are reached through Orvex::Tweening. Scripts see no difference, as all
  // six are registered under the same prefix.
  Values(b.Enum<M>("Orvex.Tweening.RotateMode"), {{"Fast", M::Fast},
                                                  {"FastBeyond360", M::FastBeyond360},
                                                  {"WorldAxisAdd", M::WorldAxisAdd},
                                                  {"LocalAxisAdd", M::LocalAxisAdd}});
}

void BindPathType(script::Binder& b) {
  using P = tween::PathType;
  Values(b.Enum<P>("Orvex.Tweening.PathType"), {{"Linear", P::Linear}, {"CatmullRom", P::CatmullRom}});
}

void BindPathMode(script::Binder& b) {
  using P = tween::PathMode;
  // Full3D is the value DOPath and DOLocalPath use when the mode is left out.
  Values(b.Enum<P>("Orvex.Tweening.PathMode"), {{"Ignore", P::Ignore},
                                                {"Full3D", P::Full3D},
                                                {"TopDown2D", P::TopDown2D},
                                                {"Sidescroller2D", P::Sidescroller2D}});
}

// Settings made on a wrapper whose tween has been killed are ignored, apart from SetTimeScale,
// which throws InvalidOperationException. SetId and SetTarget take any script value but a boolean,
// which is a type error. Strings and numbers compare by value, so a tween given the id "intro" is
// found by any equal string; a host object compares by the object it carries, and nil gives an
// empty Key.
void BindTween(script::Binder& b) {
  // The names in braces after a lambda count its arguments without the wrapper, so the
  // three-argument SetEase lists three. Overloads share one script name: the SetEase and SetLoops
  // forms differ in argument count, while the two one-argument SetUpdate forms differ only in
  // type, boolean against UpdateType. Where script::Defaults(true) is given, the argument may be
  // left out, so SetAutoKill() equals SetAutoKill(true) and the C++ forms without arguments need
  // no binding of their own.
  b.Class<Tween>("Orvex.Tweening.Tween")
      .Method("OnComplete", [](Tween& t, TweenCallback a) { return t.OnComplete(std::move(a)); }, {"callback"})
      .Method("OnKill", [](Tween& t, TweenCallback a) { return t.OnKill(std::move(a)); }, {"callback"})
      .Method("OnPause", [](Tween& t, TweenCallback a) { return t.OnPause(std::move(a)); }, {"callback"})
      .Method("OnPlay", [](Tween& t, TweenCallback a) { return t.OnPlay(std::move(a)); }, {"callback"})
      .Method("OnRewind", [](Tween& t, TweenCallback a) { return t.OnRewind(std::move(a)); }, {"callback"})
      .Method("OnStart", [](Tween& t, TweenCallback a) { return t.OnStart(std::move(a)); }, {"callback"})
      .Method("OnStepComplete", [](Tween& t, TweenCallback a) { return t.OnStepComplete(std::move(a)); }, {"callback"})
      .Method("OnUpdate", [](Tween& t, TweenCallback a) { return t.OnUpdate(std::move(a)); }, {"callback"})
      .Method("OnWaypointChange", [](Tween& t, std::function<void(int)> a) { return t.OnWaypointChange(std::move(a)); },
              {"callback"})
      .Method(
          "SetAutoKill", [](Tween& t, bool v) { return t.SetAutoKill(v); }, {"endValue"}, script::Defaults(true))
      .Method("SetDelay", [](Tween& t, float delay) { return t.SetDelay(delay); }, {"delay"})
      .Method("SetEase", [](Tween& t, Ease e) { return t.SetEase(e); }, {"onError"})
      .Method("SetEase", [](Tween& t, Ease e, float overshoot) { return t.SetEase(e, overshoot); },
              {"onError", "overshoot"})
      .Method("SetEase",
              [](Tween& t, Ease e, float amplitude, float period) { return t.SetEase(e, amplitude, period); },
              {"onError", "amplitude", "period"})
      .Method("SetId", [](Tween& t, Key id) { return t.SetId(std::move(id)); }, {"id"})
      .Method("SetLoops", [](Tween& t, int loops) { return t.SetLoops(loops); }, {"loops"})
      .Method("SetLoops", [](Tween& t, int loops, LoopType type) { return t.SetLoops(loops, type); }, {"loops", "type"})
      .Method(
          "SetRecyclable", [](Tween& t, bool v) { return t.SetRecyclable(v); }, {"endValue"}, script::Defaults(true))
      .Method(
          "SetRelative", [](Tween& t, bool v) { return t.SetRelative(v); }, {"endValue"}, script::Defaults(true))
      .Method(
          "SetSpeedBased", [](Tween& t, bool v) { return t.SetSpeedBased(v); }, {"endValue"}, script::Defaults(true))
      .Method("SetTarget", [](Tween& t, Key target) { return t.SetTarget(std::move(target)); }, {"target"})
      .Method("SetUpdate", [](Tween& t, bool independent) { return t.SetUpdate(independent); }, {"independent"})
      .Method("SetUpdate", [](Tween& t, UpdateType type) { return t.SetUpdate(type); }, {"type"})
      .Method("SetUpdate", [](Tween& t, UpdateType type, bool independent) { return t.SetUpdate(type, independent); },
              {"type", "independent"})
      .Method("SetTimeScale", [](Tween& t, float scale) { return t.SetTimeScale(scale); }, {"scale"});
}

void BindTweener(script::Binder& b) {
  // Declaring Tween as the base makes the settings bound above available on a Tweener too. The
  // default of false matches the C++ From(), which calls From(false), so one binding covers both
  // forms.
  b.Class<Tweener>("Orvex.Tweening.Tweener")
      .Base<Tween>()
      .Method(
          "From", [](Tweener& t, bool isRelative) { return t.From(isRelative); }, {"isRelative"},
          script::Defaults(false));
}

void BindSequence(script::Binder& b) {
  // The tween arguments are typed as the base Tween, so a Tweener or another Sequence can be
  // added. These methods return Sequence*, whereas the inherited settings return Tween*. Insert
  // and InsertCallback take the position first, and it is passed on unchanged, with no range check
  // on this side.
  b.Class<Sequence>("Orvex.Tweening.Sequence")
      .Base<Tween>()
      .Method("Append", [](Sequence& s, Tween* t) { return s.Append(t); }, {"target"})
      .Method("Join", [](Sequence& s, Tween* t) { return s.Join(t); }, {"target"})
      .Method("Prepend", [](Sequence& s, Tween* t) { return s.Prepend(t); }, {"target"})
      .Method("Insert", [](Sequence& s, float at, Tween* t) { return s.Insert(at, t); }, {"at", "target"})
      .Method("AppendCallback", [](Sequence& s, TweenCallback a) { return s.AppendCallback(std::move(a)); },
              {"callback"})
      .Method("PrependCallback", [](Sequence& s, TweenCallback a) { return s.PrependCallback(std::move(a)); },
              {"callback"})
      .Method("InsertCallback",
              [](Sequence& s, float at, TweenCallback a) { return s.InsertCallback(at, std::move(a)); },
              {"at", "callback"})
      .Method("AppendInterval", [](Sequence& s, float interval) { return s.AppendInterval(interval); }, {"interval"})
      .Method("PrependInterval", [](Sequence& s, float interval) { return s.PrependInterval(interval); }, {"interval"});
}

}  // namespace Orvex
