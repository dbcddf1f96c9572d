#include "orvex/tween/bind_tween.h"

#include <string>
#include <vector>

#include "orvex/tween/OrvexTween.h"
#include "script/StackGuard.h"

// Targets and ids from scripts: numbers and strings compare by value; host objects by the object
// they carry (so a script's transform matches the transform a library tween targets); tables
// and functions by identity. A boolean is never one, so Restart(id, false) finds its form.
namespace script {
template <>
struct Traits<tween::Key> {
  static int Match(lua_State* L, int idx) {
    const int t = lua_type(L, idx);
    if (t == LUA_TBOOLEAN) return 0;
    return (t == LUA_TNONE || t == LUA_TNIL) ? 1 : 2;
  }
  static tween::Key Check(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return {};
      case LUA_TBOOLEAN:
        detail::TypeError(L, idx, "target or id");
      case LUA_TNUMBER:
        return tween::Key(static_cast<double>(lua_tonumber(L, idx)));
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        return tween::Key(std::string(s, n));
      }
      case LUA_TUSERDATA:
        if (Box* box = ToBox(L, idx)) return tween::Key(static_cast<const void*>(box->ptr));
        return tween::Key(lua_touserdata(L, idx));
      default:
        return tween::Key(lua_topointer(L, idx));
    }
  }
  static void Push(lua_State* L, const tween::Key&) { lua_pushnil(L); }
  static std::string Name(const Registry&) { return "any"; }
};
}  // namespace script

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

// A path given as a list of points: tables or objects with x, y, z fields, or {x, y, z} arrays.
std::vector<tween::Vector3> ReadPath(const script::Table& path) {
  std::vector<tween::Vector3> points;
  lua_State* L = path.state();
  if (!L) return points;
  script::StackGuard guard(L);
  path.Push(L);
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    tween::Vector3 p;
    const char* names[] = {"x", "y", "z"};
    for (int c = 0; c < 3; ++c) {
      lua_getfield(L, -1, names[c]);
      if (lua_isnil(L, -1) && lua_istable(L, -2)) {
        lua_pop(L, 1);
        lua_rawgeti(L, -1, c + 1);
      }
      p[c] = static_cast<float>(lua_tonumber(L, -1));
      lua_pop(L, 1);
    }
    points.push_back(p);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return points;
}

template <class E>
void Values(script::EnumBuilder<E>&& e, std::initializer_list<std::pair<const char*, E>> values) {
  for (const auto& [name, value] : values) e.Value(name, value);
}
}  // namespace

void BindEase(script::Binder& b) {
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
  Values(b.Enum<UpdateType>("Orvex.Tweening.UpdateType"),
         {{"Normal", UpdateType::Normal}, {"Late", UpdateType::Late}, {"Fixed", UpdateType::Fixed}});
}

void BindLoopType(script::Binder& b) {
  Values(b.Enum<LoopType>("Orvex.Tweening.LoopType"),
         {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
}

void BindRotateMode(script::Binder& b) {
  using M = tween::RotateMode;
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
  Values(b.Enum<P>("Orvex.Tweening.PathMode"), {{"Ignore", P::Ignore},
                                                {"Full3D", P::Full3D},
                                                {"TopDown2D", P::TopDown2D},
                                                {"Sidescroller2D", P::Sidescroller2D}});
}

void BindTween(script::Binder& b) {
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
  b.Class<Tweener>("Orvex.Tweening.Tweener")
      .Base<Tween>()
      .Method(
          "From", [](Tweener& t, bool isRelative) { return t.From(isRelative); }, {"isRelative"},
          script::Defaults(false));
}

void BindSequence(script::Binder& b) {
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

void BindOrvexTween(script::Binder& b) {
  using T = OrvexTween;
  b.StaticClass("OrvexTween")
      .Function("Sequence", [] { return T::Sequence(); })
      .Function(
          "Clear", [](bool destroy) { T::Clear(destroy); }, {"destroy"}, script::Defaults(false))
      .Function(
          "Complete", [](Key k, bool cb) { return T::Complete(k, cb); }, {"targetOrId", "withCallbacks"},
          script::Defaults(false))
      .Function(
          "CompleteAll", [](bool cb) { return T::CompleteAll(cb); }, {"withCallbacks"}, script::Defaults(false))
      .Function("Flip", [](Key k) { return T::Flip(k); }, {"targetOrId"})
      .Function("FlipAll", [] { return T::FlipAll(); })
      .Function(
          "Goto", [](Key k, float to, bool andPlay) { return T::Goto(k, to, andPlay); },
          {"targetOrId", "to", "andPlay"}, script::Defaults(false))
      .Function(
          "GotoAll", [](float to, bool andPlay) { return T::GotoAll(to, andPlay); }, {"to", "andPlay"},
          script::Defaults(false))
      .Function("IsTweening", [](Key k) { return T::IsTweening(k); }, {"targetOrId"})
      .Function(
          "Kill", [](Key k, bool complete) { return T::Kill(k, complete); }, {"targetOrId", "complete"},
          script::Defaults(false))
      .Function(
          "KillAll", [](bool complete) { return T::KillAll(complete); }, {"complete"}, script::Defaults(false))
      .Function("KillAll", [](bool complete, std::vector<Key> exclude) { return T::KillAll(complete, exclude); },
                {"complete", "exclude"})
      .Function("Pause", [](Key k) { return T::Pause(k); }, {"targetOrId"})
      .Function("PauseAll", [] { return T::PauseAll(); })
      .Function("TogglePause", [](Key k) { return T::TogglePause(k); }, {"targetOrId"})
      .Function("TogglePauseAll", [] { return T::TogglePauseAll(); })
      .Function("Play", [](Key k) { return T::Play(k); }, {"targetOrId"})
      .Function("Play", [](Key target, Key id) { return T::Play(target, id); }, {"target", "id"})
      .Function("PlayAll", [] { return T::PlayAll(); })
      .Function("PlayBackwards", [](Key k) { return T::PlayBackwards(k); }, {"targetOrId"})
      .Function("PlayBackwards", [](Key target, Key id) { return T::PlayBackwards(target, id); }, {"target", "id"})
      .Function("PlayBackwardsAll", [] { return T::PlayBackwardsAll(); })
      .Function("PlayForward", [](Key k) { return T::PlayForward(k); }, {"targetOrId"})
      .Function("PlayForward", [](Key target, Key id) { return T::PlayForward(target, id); }, {"target", "id"})
      .Function("PlayForwardAll", [] { return T::PlayForwardAll(); })
      .Function(
          "Restart", [](Key k, bool includeDelay) { return T::Restart(k, includeDelay); },
          {"targetOrId", "includeDelay"}, script::Defaults(true))
      .Function(
          "Restart", [](Key target, Key id, bool includeDelay) { return T::Restart(target, id, includeDelay); },
          {"target", "id", "includeDelay"}, script::Defaults(true))
      .Function(
          "RestartAll", [](bool includeDelay) { return T::RestartAll(includeDelay); }, {"includeDelay"},
          script::Defaults(true))
      .Function(
          "Rewind", [](Key k, bool includeDelay) { return T::Rewind(k, includeDelay); }, {"targetOrId", "includeDelay"},
          script::Defaults(true))
      .Function(
          "RewindAll", [](bool includeDelay) { return T::RewindAll(includeDelay); }, {"includeDelay"},
          script::Defaults(true))
      .Function("SmoothRewind", [](Key k) { return T::SmoothRewind(k); }, {"targetOrId"})
      .Function("SmoothRewindAll", [] { return T::SmoothRewindAll(); })
      .Function("TotalPlayingTweens", [] { return T::TotalPlayingTweens(); })
      .Function("ToInt", [](std::function<void(int)> f, int from, int to, float d) { return T::ToInt(f, from, to, d); },
                {"setter", "from", "to", "duration"})
      .Function("ToFloat",
                [](std::function<void(float)> f, float from, float to, float d) { return T::ToFloat(f, from, to, d); },
                {"setter", "from", "to", "duration"})
      // Node transforms.
      .Function(
          "DOMove",
          [](Transform* t, float x, float y, float z, float d, bool snap) { return T::DOMove(t, x, y, z, d, snap); },
          {"target", "x", "y", "z", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOMoveX", [](Transform* t, float v, float d, bool snap) { return T::DOMoveX(t, v, d, snap); },
          {"target", "endValue", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOMoveY", [](Transform* t, float v, float d, bool snap) { return T::DOMoveY(t, v, d, snap); },
          {"target", "endValue", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOMoveZ", [](Transform* t, float v, float d, bool snap) { return T::DOMoveZ(t, v, d, snap); },
          {"target", "endValue", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOLocalMove",
          [](Transform* t, float x, float y, float z, float d, bool snap) {
            return T::DOLocalMove(t, x, y, z, d, snap);
          },
          {"target", "x", "y", "z", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOLocalMoveX", [](Transform* t, float v, float d, bool snap) { return T::DOLocalMoveX(t, v, d, snap); },
          {"target", "endValue", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOLocalMoveY", [](Transform* t, float v, float d, bool snap) { return T::DOLocalMoveY(t, v, d, snap); },
          {"target", "endValue", "duration", "snapping"}, script::Defaults(false))
      .Function(
          "DOLocalMoveZ", [](Transform* t, float v, float d, bool snap) { return T::DOLocalMoveZ(t, v, d, snap); },
          {"target", "endValue", "duration", "snapping"}, script::Defaults(false))
      .Function("DOScale", [](Transform* t, float x, float y, float z, float d) { return T::DOScale(t, x, y, z, d); },
                {"target", "x", "y", "z", "duration"})
      .Function("DOScale", [](Transform* t, float v, float d) { return T::DOScale(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOScaleX", [](Transform* t, float v, float d) { return T::DOScaleX(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOScaleY", [](Transform* t, float v, float d) { return T::DOScaleY(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOScaleZ", [](Transform* t, float v, float d) { return T::DOScaleZ(t, v, d); },
                {"target", "endValue", "duration"})
      .Function(
          "DORotate",
          [](Transform* t, float x, float y, float z, float d, tween::RotateMode m) {
            return T::DORotate(t, x, y, z, d, m);
          },
          {"target", "x", "y", "z", "duration", "mode"}, script::Defaults(tween::RotateMode::Fast))
      .Function(
          "DOLocalRotate",
          [](Transform* t, float x, float y, float z, float d, tween::RotateMode m) {
            return T::DOLocalRotate(t, x, y, z, d, m);
          },
          {"target", "x", "y", "z", "duration", "mode"}, script::Defaults(tween::RotateMode::Fast))
      .Function(
          "DOShakePosition",
          [](Transform* t, float d, float s, int vib, float rnd, bool fade) {
            return T::DOShakePosition(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(1, 10, 90, true))
      .Function(
          "DOShakePosition",
          [](Transform* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            return T::DOShakePosition(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Transform* t, float d, float s, int vib, float rnd, bool fade) {
            return T::DOShakeRotation(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(90, 10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Transform* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            return T::DOShakeRotation(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOShakeScale",
          [](Transform* t, float d, float s, int vib, float rnd, bool fade) {
            return T::DOShakeScale(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(1, 10, 90, true))
      .Function(
          "DOShakeScale",
          [](Transform* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            return T::DOShakeScale(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOPath",
          [](Transform* t, script::Table path, float d, tween::PathType type, tween::PathMode mode, int resolution) {
            return T::DOPath(t, ReadPath(path), d, type, mode, resolution);
          },
          {"target", "path", "duration", "type", "mode", "resolution"},
          script::Defaults(tween::PathType::Linear, tween::PathMode::Full3D, 10))
      .Function(
          "DOLocalPath",
          [](Transform* t, script::Table path, float d, tween::PathType type, tween::PathMode mode, int resolution) {
            return T::DOLocalPath(t, ReadPath(path), d, type, mode, resolution);
          },
          {"target", "path", "duration", "type", "mode", "resolution"},
          script::Defaults(tween::PathType::Linear, tween::PathMode::Full3D, 10))
      // Audio sources, cameras and trail renderers.
      .Function("DOFade", [](AudioSource* t, float v, float d) { return T::DOFade(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOPitch", [](AudioSource* t, float v, float d) { return T::DOPitch(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOAspect", [](Camera* t, float v, float d) { return T::DOAspect(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DONearClipPlane", [](Camera* t, float v, float d) { return T::DONearClipPlane(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOFarClipPlane", [](Camera* t, float v, float d) { return T::DOFarClipPlane(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOFieldOfView", [](Camera* t, float v, float d) { return T::DOFieldOfView(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOOrthoSize", [](Camera* t, float v, float d) { return T::DOOrthoSize(t, v, d); },
                {"target", "endValue", "duration"})
      .Function("DOColor", [](Camera* t, const engine::Color& c, float d) { return T::DOColor(t, c, d); },
                {"target", "c", "duration"})
      .Function("DOColor",
                [](Camera* t, float r, float g, float b, float a, float d) { return T::DOColor(t, r, g, b, a, d); },
                {"target", "r", "g", "b", "callback", "duration"})
      .Function(
          "DOShakePosition",
          [](Camera* t, float d, float s, int vib, float rnd, bool fade) {
            return T::DOShakePosition(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(3, 10, 90, true))
      .Function(
          "DOShakePosition",
          [](Camera* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            return T::DOShakePosition(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Camera* t, float d, float s, int vib, float rnd, bool fade) {
            return T::DOShakeRotation(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(90, 10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Camera* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            return T::DOShakeRotation(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function("DOTime", [](TrailRenderer* t, float v, float d) { return T::DOTime(t, v, d); },
                {"target", "endValue", "duration"});
}

}  // namespace Orvex
