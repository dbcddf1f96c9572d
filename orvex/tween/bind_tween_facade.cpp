// The script surface of the tween facade (OrvexTween: the shortcuts that make a tween of a
// transform, a camera, a sound, ...), apart from the tween classes it returns.
#include <string>
#include <vector>

#include "orvex/tween/OrvexTween.h"
#include "orvex/tween/TweenKeyTraits.h"
#include "orvex/tween/bind_tween.h"
#include "script/StackGuard.h"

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
  // Coordinates are copied out into plain floats, one point for each list entry and in list order,
  // so the result holds no reference to the Lua table. An empty list gives an empty vector, which
  // is passed on as it is.
  std::vector<tween::Vector3> points;
  lua_State* L = path.state();
  // A table handle with no Lua state behind it reads as an empty path, and the return comes before
  // the guard, which needs a state to work on.
  if (!L) return points;
  script::StackGuard guard(L);
  // From here to the last pop the path table stays on the stack. The index -1 means the path at
  // the top of each outer round, and the current point once that point has been pushed.
  path.Push(L);
  // The raw length ignores a __len metamethod, so the path has to be a real sequence with its
  // points at 1 to n. A proxy table that answers through metamethods counts as empty.
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  // Lua lists start at 1, so the loop runs from 1 to n inclusive.
  for (lua_Integer i = 1; i <= n; ++i) {
    // The point goes on top of the path, so the path sits at -2 until the pop that ends this
    // round.
    lua_rawgeti(L, -1, i);
    tween::Vector3 p;
    // The position in this array serves twice: as the component index of the point and, plus one,
    // as the place in the array form.
    const char* names[] = {"x", "y", "z"};
    for (int c = 0; c < 3; ++c) {
      // The named field is tried first, through a normal lookup that honours __index. That is what
      // lets objects with x, y, z work as well as plain tables.
      lua_getfield(L, -1, names[c]);
      // Only a missing name falls back to the array form, and only on a real table, because
      // lua_rawgeti may not be used on a userdata. The choice is made for each component: {x = 5,
      // 7, 9} gives x = 5 by name, y = 9 from place 2 and z = 0, since place 3 is nil.
      if (lua_isnil(L, -1) && lua_istable(L, -2)) {
        // The nil has to go first, so that the point is at -1 again for the raw read and the stack
        // holds just one value for this component afterwards.
        lua_pop(L, 1);
        // Component 0 is read from place 1, component 1 from place 2 and component 2 from place 3.
        lua_rawgeti(L, -1, c + 1);
      }
      // lua_tonumber gives 0 for nil and for anything that can't be converted, and it accepts
      // numeric strings. A point {x = 2, z = 3} therefore becomes (2, 0, 3) without an error.
      p[c] = static_cast<float>(lua_tonumber(L, -1));
      // Removes the component, so the next lookup finds the point at -1 again.
      lua_pop(L, 1);
    }
    points.push_back(p);
    // Removes the point, which brings the path back to the top for the next lua_rawgeti.
    lua_pop(L, 1);
  }
  // Balances the Push of the path, so the stack is back at the height it had when the guard was
  // made.
  lua_pop(L, 1);
  return points;
}

}  // namespace

// Registers every shortcut on one static class, each through a small lambda that forwards to the
// C++ facade. The lambdas are needed because many names are overloaded: the address of Play alone
// would be ambiguous, while a lambda's parameter list fixes one signature. C++ default arguments
// are not part of a function's type either, so optional script arguments have to be spelled out
// here. A new shortcut needs its lambda, its parameter names in the same order and, if wanted, its
// defaults.
void BindOrvexTween(script::Binder& b) {
  using T = OrvexTween;
  // The values in Defaults belong to the last parameters: Goto has three parameters and one
  // default, so only andPlay may be left out. Control calls that would finish or destroy something
  // default to false, while includeDelay defaults to true. Repeating a name adds an overload, as
  // with Play for one key or for a target and an id. The KillAll with an exclude list has no
  // defaults, so a script that excludes keys must also state complete.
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
            // The end point comes as three plain numbers, so a script need not build a vector. The
            // duration is therefore the fifth argument, and snapping, the sixth, is false when
            // left out.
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
            // The mode is an enum argument with the default Fast, so a script that passes just the
            // target, three angles and a duration gets RotateMode::Fast.
            return T::DORotate(t, x, y, z, d, m);
          },
          {"target", "x", "y", "z", "duration", "mode"}, script::Defaults(tween::RotateMode::Fast))
      .Function(
          "DOLocalRotate",
          [](Transform* t, float x, float y, float z, float d, tween::RotateMode m) {
            // Has the same argument order and default mode as DORotate, so a script can switch
            // between the two by changing the name alone.
            return T::DOLocalRotate(t, x, y, z, d, m);
          },
          {"target", "x", "y", "z", "duration", "mode"}, script::Defaults(tween::RotateMode::Fast))
      .Function(
          "DOShakePosition",
          [](Transform* t, float d, float s, int vib, float rnd, bool fade) {
            // Only the target and duration are required. A call with (t, 0.5) arrives here as
            // strength 1, vibrato 10, randomness 90 and fadeOut true. The defaults are filled from
            // the right, so adding a parameter means adding its default at the same place.
            return T::DOShakePosition(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(1, 10, 90, true))
      .Function(
          "DOShakePosition",
          [](Transform* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            // The form with one strength for each axis. The three strengths have no defaults, so
            // at least five arguments are needed, and the list of defaults starts at vibrato.
            return T::DOShakePosition(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Transform* t, float d, float s, int vib, float rnd, bool fade) {
            // The default strength is 90 here, against 1 for position and scale. The four defaults
            // keep the order strength, vibrato, randomness, fadeOut, and since both strength and
            // randomness are 90, swapping them by mistake would not show in the numbers.
            return T::DOShakeRotation(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(90, 10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Transform* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            // The strengths for the axes come between the duration and vibrato. The remaining
            // defaults are the same 10, 90 and true as in the other shakes.
            return T::DOShakeRotation(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOShakeScale",
          [](Transform* t, float d, float s, int vib, float rnd, bool fade) {
            // Scale shares the position shake's defaults, strength 1 included. This shake is
            // registered for transforms only; the cameras further down have just position and
            // rotation.
            return T::DOShakeScale(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(1, 10, 90, true))
      .Function(
          "DOShakeScale",
          [](Transform* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            // As in the other forms with three strengths, sx, sy and sz must all be given, even
            // where an axis should stay still; pass 0 for it.
            return T::DOShakeScale(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOPath",
          [](Transform* t, script::Table path, float d, tween::PathType type, tween::PathMode mode, int resolution) {
            // The Lua list is turned into a vector of points before the tween is made, so editing
            // the table afterwards does not change the points passed here. With only a target,
            // path and duration, the call uses Linear, Full3D and a resolution of 10.
            return T::DOPath(t, ReadPath(path), d, type, mode, resolution);
          },
          {"target", "path", "duration", "type", "mode", "resolution"},
          script::Defaults(tween::PathType::Linear, tween::PathMode::Full3D, 10))
      .Function(
          "DOLocalPath",
          [](Transform* t, script::Table path, float d, tween::PathType type, tween::PathMode mode, int resolution) {
            // Reads its points through the same ReadPath as DOPath, so both accept the same point
            // formats, and a change to the reader affects both.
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
            // The camera overload shares its name with the transform one and differs in the target
            // type. Its default strength is 3 rather than 1, so leaving the strength out gives
            // different values for a camera and for a transform.
            return T::DOShakePosition(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(3, 10, 90, true))
      .Function(
          "DOShakePosition",
          [](Camera* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            // Once the three strengths are given, the camera and transform forms have the same
            // defaults, since the only one that differs is the single strength.
            return T::DOShakePosition(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Camera* t, float d, float s, int vib, float rnd, bool fade) {
            // Unlike the position shake, this one has the same default strength for a camera as
            // for a transform, 90.
            return T::DOShakeRotation(t, d, s, vib, rnd, fade);
          },
          {"target", "duration", "strength", "vibrato", "randomness", "fadeOut"}, script::Defaults(90, 10, 90, true))
      .Function(
          "DOShakeRotation",
          [](Camera* t, float d, float sx, float sy, float sz, int vib, float rnd, bool fade) {
            // Keeps the parameter order of the transform form, so the same argument list works for
            // either target type.
            return T::DOShakeRotation(t, d, sx, sy, sz, vib, rnd, fade);
          },
          {"target", "duration", "sx", "sy", "sz", "vibrato", "randomness", "fadeOut"}, script::Defaults(10, 90, true))
      .Function("DOTime", [](TrailRenderer* t, float v, float d) { return T::DOTime(t, v, d); },
                {"target", "endValue", "duration"});
}

}  // namespace Orvex
