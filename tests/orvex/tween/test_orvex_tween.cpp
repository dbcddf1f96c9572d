// The tween facade driven by real Lua fixtures (lua/*.lua) on a headless frame loop.
#include <gtest/gtest.h>
#include <tuple>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "orvex/tween/OrvexTween.h"
#include "orvex/tween/bind_tween.h"
#include "script/Script.h"
#include "tests/support/LuaState.h"
#include "tween/lib/ShakeTweener.h"
#include "tween/lib/TweenManager.h"

namespace {

// What the fixtures need of the engine: nodes to tween and frames to step.
std::vector<std::shared_ptr<engine::Node>>& Nodes() {
  // The probe functions hand Lua raw component pointers, so this list holds a reference to each
  // node they create until TearDown clears it.
  static std::vector<std::shared_ptr<engine::Node>> nodes;
  return nodes;
}

// Registers the engine classes the fixtures touch and the Probe table. It needs a binder on the
// same Lua state as the tween bindings, since fixtures pass Probe's objects straight to
// OrvexTween.
void BindProbe(script::Binder& b) {
  b.Class<engine::Transform>("engine.Transform");
  b.Class<engine::Camera>("engine.Camera").Property("fieldOfView", &engine::Camera::fieldOfView);
  b.Class<engine::AudioSource>("engine.AudioSource").Property("volume", &engine::AudioSource::volume);
  b.StaticClass("Probe")
      .Function("NewCamera",
                [] {
                  Nodes().push_back(engine::Node::Create("camera"));
                  return Nodes().back()->AddComponent<engine::Camera>();
                })
      .Function("NewAudio",
                [] {
                  Nodes().push_back(engine::Node::Create("audio"));
                  return Nodes().back()->AddComponent<engine::AudioSource>();
                })
      .Function("NewTransform",
                [] {
                  Nodes().push_back(engine::Node::Create("probe"));
                  return Nodes().back()->transform();
                })
      .Function("LocalPosition",
                [](engine::Transform* t) {
                  const engine::Vector3 p = t->localPosition();
                  return std::make_tuple(p.x, p.y, p.z);
                })
      .Function("Step",
                [](float dt, std::optional<int> frames) { engine::Player::StepFrames(frames.value_or(1), dt); });
}

class Facade : public ::testing::Test {
 protected:
  // Tween, random, frame loop and time state are process-wide, so each test resets them before
  // binding anything. The fixed seed makes random tweens such as shakes repeat from run to run.
  void SetUp() override {
    Orvex::OrvexTween::Clear();
    tween::TweenManager::Instance().SetRandomSeed(3);
    engine::Player::Reset();
    engine::Time::set_timeScale(1);
    script::Binder b(server.G());
    for (auto step :
         {Orvex::BindEase, Orvex::BindOrvexTween, Orvex::BindUpdateType, Orvex::BindLoopType, Orvex::BindTween,
          Orvex::BindTweener, Orvex::BindSequence, Orvex::BindRotateMode, Orvex::BindPathType, Orvex::BindPathMode})
      step(b);
    BindProbe(b);
  }
  // The server member is destroyed only after this returns, so the Lua state is still open while
  // the facade drops the callbacks that refer to it.
  void TearDown() override {
    // Script callbacks must not outlive their state.
    Orvex::OrvexTween::Clear();
    Nodes().clear();
    engine::Player::Reset();
  }
  void Run(const std::string& fixture) { server.Run(fixture); }
  test_support::LuaState server;
};

TEST_F(Facade, EnumerationsKeepTheirNumbers) { Run("enums"); }

TEST_F(Facade, ToIntDeliversTheIntegersOverOneSecond) { Run("toint"); }

TEST_F(Facade, KillAllRunsOnKillOnceAndTheWrapperIsReused) { Run("onkill"); }

TEST_F(Facade, KilledWrappersAndFailingKillCallbacks) { Run("mend"); }

TEST_F(Facade, RestartRewindAndKillById) { Run("controls"); }

TEST_F(Facade, SequencesAndNodeTweensFromScripts) { Run("sequence"); }

TEST_F(Facade, ShakeDefaultsFilledByTheFacade) {
  ASSERT_TRUE(
      server.doString("local t = Probe.NewTransform()\n"
                      "shakeP = OrvexTween.DOShakePosition(t, 0.5)\n"
                      "shakeR = OrvexTween.DOShakeRotation(t, 0.5)\n"
                      "shakeS = OrvexTween.DOShakeScale(t, 0.5, 2, 3, 4, false)\n"
                      "shakeA = OrvexTween.DOShakePosition(t, 0.5, 1, 2, 3)\n"
                      "local cam = Probe.NewCamera()\n"
                      "camP = OrvexTween.DOShakePosition(cam, 0.5)\n"
                      "camR = OrvexTween.DOShakeRotation(cam, 0.5)\n",
                      "shakes"));
  lua_State* L = server.G();
  // Fetches the library tween behind a global's wrapper. Popping the stack is fine because the
  // global still refers to the wrapper. The cast is unchecked, so pass only names that hold a
  // shake.
  auto shakeOf = [&](const char* global) {
    lua_getglobal(L, global);
    auto* w = script::Traits<Orvex::Tweening::Tween*>::Check(L, -1);
    lua_pop(L, 1);
    return static_cast<tween::ShakeTweener*>(w->innerTween());
  };
  // The script gave only a duration of 0.5, so every value checked here is a default.
  const tween::ShakeTweener* p = shakeOf("shakeP");
  EXPECT_EQ(p->strength(), (tween::Vector3{1, 1, 1}));
  EXPECT_EQ(p->vibrato(), 10);
  EXPECT_EQ(p->randomness(), 90.f);
  EXPECT_TRUE(p->fadeOut());
  EXPECT_FALSE(p->snapping());
  EXPECT_EQ(shakeOf("shakeR")->strength(), (tween::Vector3{90, 90, 90}));
  // After the duration, 2 is the strength on all axes, 3 the vibrato, 4 the randomness and false
  // the fade-out.
  const tween::ShakeTweener* s = shakeOf("shakeS");
  EXPECT_EQ(s->strength(), (tween::Vector3{2, 2, 2}));
  EXPECT_EQ(s->vibrato(), 3);
  EXPECT_EQ(s->randomness(), 4.f);
  EXPECT_FALSE(s->fadeOut());
  // Five numbers read as a strength per axis.
  const tween::ShakeTweener* a = shakeOf("shakeA");
  EXPECT_EQ(a->strength(), (tween::Vector3{1, 2, 3}));
  // Still the default 10, which shows that the 2 was taken as the y strength and not as the
  // vibrato.
  EXPECT_EQ(a->vibrato(), 10);
  // On a camera the position shake is stronger.
  EXPECT_EQ(shakeOf("camP")->strength(), (tween::Vector3{3, 3, 3}));
  EXPECT_TRUE(shakeOf("camP")->fadeOut());
  EXPECT_EQ(shakeOf("camR")->strength(), (tween::Vector3{90, 90, 90}));
}

// Counts the registry's entries by walking it and leaves the Lua stack as it was, because lua_next
// pops the last key when it finds no more.
int RegistryEntries(lua_State* L) {
  int n = 0;
  lua_pushnil(L);
  while (lua_next(L, LUA_REGISTRYINDEX)) {
    // Drops the value only; the key must stay on top for the next lua_next.
    lua_pop(L, 1);
    ++n;
  }
  return n;
}

TEST_F(Facade, ScriptCallbacksAreLetGoWhenTweensDie) {
  lua_State* L = server.G();
  // Each pass hands over 7 functions, 140 per run. Four steps of 0.05 make 0.2 seconds, longer
  // than either tween, so callbacks are released through normal completion as well as through
  // KillAll.
  const char* cycle =
      "for i = 1, 20 do\n"
      "  local s = OrvexTween.Sequence()\n"
      "  s:Append(OrvexTween.ToFloat(function() end, 0, 1, 0.1):OnUpdate(function() end):OnKill(function() end))\n"
      "  s:AppendCallback(function() end):OnComplete(function() end)\n"
      "  OrvexTween.ToInt(function() end, 0, 1, 0.05):SetId(i):OnStart(function() end)\n"
      "end\n"
      "Probe.Step(0.05, 4)\n"
      "OrvexTween.KillAll()\n"
      "collectgarbage()\n";
  ASSERT_TRUE(server.doString(cycle, "cycle"));
  // The baseline follows a first run, so entries made once and kept do not count as leaks. One
  // callback leaked per loop pass would then add 5 x 20 = 100.
  const int after1 = RegistryEntries(L);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(server.doString(cycle, "cycle"));
  EXPECT_EQ(RegistryEntries(L), after1);
}

TEST_F(Facade, WrappersArePooledPerType) {
  using Orvex::OrvexTween;
  using Orvex::Tweening::Tween;
  // The pools outlive a test, so earlier tests may have filled them. From 0, a new wrapper is made
  // and returned, giving 1; from 5, one is taken and put back, giving 5 again. Hence the maximum
  // with 1 below.
  const size_t tweeners = Tween::PooledCount<Orvex::Tweening::Tweener>();
  const size_t sequences = Tween::PooledCount<Orvex::Tweening::Sequence>();
  auto* a = OrvexTween::ToFloat([](float) {}, 0, 1, 1);
  auto* s = OrvexTween::Sequence();
  OrvexTween::KillAll();
  // The killed wrapper can still be read through the old pointer, since it went to the pool and
  // was not freed.
  EXPECT_EQ(a->innerTween(), nullptr);
  EXPECT_EQ(Tween::PooledCount<Orvex::Tweening::Tweener>(), std::max<size_t>(tweeners, 1));
  EXPECT_EQ(Tween::PooledCount<Orvex::Tweening::Sequence>(), std::max<size_t>(sequences, 1));
  // With several wrappers pooled, this holds only if the last one returned is the first handed
  // out.
  EXPECT_EQ(OrvexTween::Sequence(), s);
  // ToFloat and ToInt draw on the same Tweener pool, so an integer tween gets the wrapper a float
  // tween left.
  EXPECT_EQ(OrvexTween::ToInt([](int) {}, 0, 1, 1), a);
  // A null target gets no tween.
  EXPECT_EQ(OrvexTween::DOMove(nullptr, 1, 2, 3, 1), nullptr);
}

}  // namespace
