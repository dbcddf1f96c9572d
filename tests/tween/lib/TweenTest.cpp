/*
 * Tests the tween manager by itself, without the engine: each test owns a local manager, puts
 * tweens on plain values and advances time by hand. Step feeds the same time as game time and real
 * time, while the test of time scales calls Update directly to make the two differ. The replaced
 * global operator new counts allocations only between the moments a test switches counting on and
 * off, which is how the last tests show that a warmed-up manager stops allocating.
 */
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

#include "tween/lib/TweenManager.h"

// Counts heap allocations while a test asks for it, to show that recycled tweens allocate nothing.
namespace {
// Both counters are constant-initialized, so operator new can read them even when it is called
// during static initialization, before main.
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
}  // namespace
// Replaces the allocator for the whole test binary. malloc(0) may return null, which would look
// like a failure here, so a request for zero bytes becomes one byte.
void* operator new(std::size_t n) {
  if (g_Counting) ++g_Allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete have to give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tween {
namespace {

// Advances only the tweens of the Normal update type; those set to Late or Fixed stay still under
// this helper.
void Step(TweenManager& m, float dt, int frames = 1) {
  for (int i = 0; i < frames; ++i) m.Update(UpdateType::Normal, dt, dt);
}

// A float property with a tween on it.
struct Prop {
  float value = 0;
  // Both lambdas keep the address of this Prop, so it must stay in place and alive for as long as
  // the tween may run.
  TweenerT<float>* To(TweenManager& m, float end, float duration) {
    return m.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

TEST(Tween, FloatTweenFollowsTheDefaultEaseAndEndsExactly) {
  TweenManager m;
  Prop p;
  p.value = 10;
  auto* t = p.To(m, 20, 1);
  EXPECT_EQ(t->ease(), Ease::QuadOut);
  Step(m, 0.5f);
  EXPECT_NEAR(p.value, 17.5f, 1e-4f);  // quad out at one half: 0.75
  Step(m, 0.25f);
  // At three quarters quad out gives 1 - 0.25 * 0.25 = 0.9375, so the value is 10 + 9.375.
  EXPECT_NEAR(p.value, 19.375f, 1e-4f);
  Step(m, 0.25f);
  EXPECT_EQ(p.value, 20.f);
  EXPECT_EQ(m.TotalActiveTweens(), 0);  // auto-killed
}

TEST(Tween, FixedFrameStepsCompleteOnTheLastFrame) {
  TweenManager m;
  Prop p;
  bool done = false;
  p.To(m, 1, 1)->SetEase(Ease::Linear).OnComplete([&] { done = true; });
  // Sixty float steps of 1/60 need not add up to exactly 1. The test pins completion to frame 60
  // all the same, neither one early nor one late.
  Step(m, 1.f / 60.f, 59);
  EXPECT_FALSE(done);
  Step(m, 1.f / 60.f);
  EXPECT_TRUE(done);
  EXPECT_EQ(p.value, 1.f);
}

TEST(Tween, IntTweenRoundsToNearestAndReachesEnd) {
  TweenManager m;
  std::vector<int> seen;
  m.To<int>([] { return 0; }, [&](int v) { seen.push_back(v); }, 100, 1)->SetEase(Ease::Linear);
  Step(m, 0.004f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 0);  // 0.4 rounds to 0
  Step(m, 0.002f);
  EXPECT_EQ(seen.back(), 1);  // 0.6 rounds to 1
  // A full second on top of the 0.006 s already played, so the end is passed whatever the rounding
  // of the steps.
  Step(m, 1.f / 60.f, 60);
  EXPECT_EQ(seen.back(), 100);
  // Rounding must not make the sequence step back on its way from 0 to 100.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
}

TEST(Tween, LoopsOfEveryTypeEndWhereTheirTypeSays) {
  // Yoyo turns round on each loop, so two loops end at 0 and three at 10. Incremental starts each
  // loop where the last one ended: the second runs from 10 to 20, which gives 15 in its middle,
  // and the third ends at 30.
  struct Case {
    LoopType type;
    int loops;
    float midSecondLoop, end;
  };
  // 0 -> 10 over 1 s, linear; values in the middle of loop 2 and at the end.
  const Case cases[] = {
      {LoopType::Restart, 2, 5, 10}, {LoopType::Restart, 3, 5, 10},      {LoopType::Yoyo, 2, 5, 0},
      {LoopType::Yoyo, 3, 5, 10},    {LoopType::Incremental, 2, 15, 20}, {LoopType::Incremental, 3, 15, 30},
  };
  for (const Case& c : cases) {
    TweenManager m;
    Prop p;
    int steps = 0;
    p.To(m, 10, 1)->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Step(m, 1.5f);
    EXPECT_NEAR(p.value, c.midSecondLoop, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
    // This adds as many seconds as there are loops, more than the loops - 1.5 s still to play. The
    // surplus checks that a finished tween neither moves the value nor reports another step.
    Step(m, 0.5f, 2 * c.loops);
    EXPECT_NEAR(p.value, c.end, 1e-4f) << static_cast<int>(c.type) << " x" << c.loops;
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(m.TotalActiveTweens(), 0);
  }
}

TEST(Tween, EndlessLoopsNeverComplete) {
  TweenManager m;
  Prop p;
  bool done = false;
  Tween* t = &p.To(m, 10, 1)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
  Step(m, 0.25f, 4 * 7 + 2);  // 7.5 loops: in a backward (odd) loop
  EXPECT_NEAR(p.value, 5, 1e-3f);
  EXPECT_FALSE(done);
  // Endless loops have no end to jump to, so Complete refuses and the duration is reported as -1.
  EXPECT_FALSE(t->Complete());
  EXPECT_EQ(t->Duration(), -1.f);
  EXPECT_EQ(m.TotalPlayingTweens(), 1);
}

TEST(Tween, CompleteJumpsToTheEndAndRunsOnCompleteAtOnce) {
  TweenManager m;
  Prop p;
  int target = 0;
  std::vector<std::string> log;
  p.To(m, 8, 2)
      ->SetDelay(1)
      .SetTarget(&target)
      .OnComplete([&] { log.push_back("complete:" + std::to_string(p.value)); })
      .OnKill([&] { log.push_back("kill"); });
  // Half a second is still inside the 1 s delay, so Complete has to skip the rest of the delay as
  // well as the tween itself.
  Step(m, 0.5f);
  EXPECT_EQ(m.Complete(&target), 1);
  // The completion callback already sees the final value, and it runs before the kill callback.
  EXPECT_EQ(log, (std::vector<std::string>{"complete:8.000000", "kill"}));
  EXPECT_FALSE(m.IsTweening(&target));

  // Without auto-kill it stays, complete, and a second Complete changes nothing.
  Prop q;
  Tween* t = &q.To(m, 3, 1)->SetAutoKill(false).SetId("keep");
  EXPECT_EQ(m.Complete("keep"), 1);
  EXPECT_EQ(q.value, 3.f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(m.Complete("keep"), 0);
  EXPECT_TRUE(m.IsTweening("keep"));
  EXPECT_EQ(m.TotalPlayingTweens(), 0);
}

TEST(Tween, EveryDeathRunsTheKillCallbackExactlyOnce) {
  enum class Death { AutoKillCompletion, Kill, KillCompleting, KillAll, Clear, Complete };
  for (Death d :
       {Death::AutoKillCompletion, Death::Kill, Death::KillCompleting, Death::KillAll, Death::Clear, Death::Complete}) {
    TweenManager m;
    Prop p;
    int kills = 0, completes = 0;
    p.To(m, 1, 1)->SetId(7).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    // The default ease puts the value at 1 - 0.75 * 0.75 = 0.4375 here, clearly short of 1, so the
    // last check can tell a completing death from one that leaves the value alone.
    Step(m, 0.25f);
    switch (d) {
      case Death::AutoKillCompletion:
        Step(m, 1);
        break;
      case Death::Kill:
        EXPECT_EQ(m.Kill(7), 1);
        break;
      case Death::KillCompleting:
        EXPECT_EQ(m.Kill(7, true), 1);
        break;
      case Death::KillAll:
        EXPECT_EQ(m.KillAll(), 1);
        break;
      case Death::Clear:
        m.Clear();
        break;
      case Death::Complete:
        EXPECT_EQ(m.Complete(7), 1);
        break;
    }
    // Nothing touches the dead tween again.
    m.KillAll();
    m.Clear();
    Step(m, 1, 3);
    EXPECT_EQ(kills, 1) << static_cast<int>(d);
    // Only these three deaths take the value to its end and run OnComplete; the others just stop
    // the tween.
    const bool completing = d == Death::AutoKillCompletion || d == Death::KillCompleting || d == Death::Complete;
    EXPECT_EQ(completes, completing ? 1 : 0) << static_cast<int>(d);
    EXPECT_EQ(p.value == 1.f, completing) << static_cast<int>(d);
  }
}

TEST(Tween, KillByTargetLeavesTheValueWhereItIs) {
  TweenManager m;
  Prop p;
  int node = 0;
  p.To(m, 100, 1)->SetEase(Ease::Linear).SetTarget(&node);
  Step(m, 0.25f);
  EXPECT_TRUE(m.IsTweening(&node));
  EXPECT_EQ(m.Kill(&node), 1);
  EXPECT_NEAR(p.value, 25.f, 1e-4f);
  EXPECT_FALSE(m.IsTweening(&node));
  Step(m, 1);
  EXPECT_NEAR(p.value, 25.f, 1e-4f);
  EXPECT_EQ(m.Kill(&node), 0);
}

TEST(Tween, TargetsAndIdsMatchByIdentityOrValue) {
  TweenManager m;
  Prop a, b, c;
  int objectA = 0, objectB = 0;
  a.To(m, 1, 1)->SetTarget(&objectA);
  b.To(m, 1, 1)->SetTarget(&objectB).SetId("move");
  // The id is set as the double 3.0 and looked up below as the int 3, so numeric keys match by
  // value across types.
  c.To(m, 1, 1)->SetId(3.0);
  EXPECT_TRUE(m.IsTweening(&objectA));
  EXPECT_TRUE(m.IsTweening(std::string("move")));
  EXPECT_TRUE(m.IsTweening(3));
  EXPECT_FALSE(m.IsTweening(4));
  EXPECT_FALSE(m.IsTweening("mov"));
  // An empty key matches no tween, not even those that have no id or no target.
  EXPECT_FALSE(m.IsTweening(Key()));
  EXPECT_EQ(m.Pause(&objectB), 1);
  // The manager's calls return how many tweens they changed, and this one is already paused.
  EXPECT_EQ(m.Pause(&objectB), 0);
  EXPECT_EQ(m.TotalPlayingTweens(), 2);
  // With two keys a tween must match both: the target fits here but the id does not, so nothing
  // resumes.
  EXPECT_EQ(m.Play(&objectB, "other"), 0);
  EXPECT_EQ(m.Play(&objectB, "move"), 1);
  // The list names tweens to spare, by target or by id. The first is kept for its target and the
  // third for its id, so only "move" dies.
  EXPECT_EQ(m.KillAll(false, {&objectA, 3}), 1);
  EXPECT_TRUE(m.IsTweening(&objectA));
  EXPECT_FALSE(m.IsTweening("move"));
}

TEST(Tween, RestartAndRewindIncludeTheDelayUnlessTold) {
  for (bool includeDelay : {true, false}) {
    TweenManager m;
    Prop p;
    p.To(m, 10, 1)->SetEase(Ease::Linear).SetDelay(0.5f).SetId("d");
    Step(m, 1.f);  // 0.5 s into the tween
    EXPECT_NEAR(p.value, 5, 1e-4f);
    EXPECT_EQ(m.Restart("d", includeDelay), 1);
    EXPECT_EQ(p.value, 0.f);
    // With the delay back in force, 0.25 s is still inside its 0.5 s; without it the tween has run
    // a quarter of its second and stands at 2.5.
    Step(m, 0.25f);
    EXPECT_NEAR(p.value, includeDelay ? 0.f : 2.5f, 1e-4f);

    EXPECT_EQ(m.Rewind("d", includeDelay), 1);
    EXPECT_EQ(p.value, 0.f);
    Step(m, 0.25f);
    EXPECT_EQ(p.value, 0.f);  // rewound tweens wait paused
    EXPECT_EQ(m.Play("d"), 1);
    Step(m, 0.25f);
    EXPECT_NEAR(p.value, includeDelay ? 0.f : 2.5f, 1e-4f);
    // 0.75 s have now passed since Play: 0.25 s of movement after the delay, or 0.75 s without it.
    Step(m, 0.5f);
    EXPECT_NEAR(p.value, includeDelay ? 2.5f : 7.5f, 1e-4f);
  }
}

TEST(Tween, CallbacksRunInOrderAndOnlyWhenTheirEventHappens) {
  TweenManager m;
  Prop p;
  std::vector<std::string> log;
  Tween* t = &p.To(m, 1, 1)->SetDelay(0.5f).SetLoops(2);
  t->OnStart([&] { log.push_back("start"); })
      .OnPlay([&] { log.push_back("play"); })
      .OnPause([&] { log.push_back("pause"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnRewind([&] { log.push_back("rewind"); })
      .OnKill([&] { log.push_back("kill"); });
  int updates = 0;
  t->OnUpdate([&] { ++updates; });
  Step(m, 0.25f);
  EXPECT_TRUE(log.empty());  // still in the delay
  Step(m, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "play"}));
  t->Pause();
  // The second call finds the tween already paused and must not log another "pause".
  t->Pause();
  Step(m, 0.5f);
  t->Play();
  // The tween was paused 0.25 s into its first loop, so one second more takes it to 1.25 s, across
  // one loop end.
  Step(m, 1.f);
  t->SmoothRewind();
  // Two seconds are more than the 1.25 s needed to run back to the start. The second "step" in the
  // log comes from this way back, just before "rewind".
  Step(m, 0.5f, 4);
  t->PlayForward();
  // The two loops need 2 s from the start; three seconds leave room for them, and both logged
  // steps come before "complete" and "kill".
  Step(m, 1.f, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "pause", "play", "step", "step", "rewind", "play", "step",
                                           "step", "complete", "kill"}));
  EXPECT_GT(updates, 5);
}

TEST(Tween, FromRelativeAndSpeedBased) {
  TweenManager m;
  Prop p;
  p.value = 4;
  // From turns the tween round: the given 10 becomes the start and the current 4 the end, so
  // halfway it stands at 7.
  p.To(m, 10, 1)->From().SetEase(Ease::Linear);
  EXPECT_EQ(p.value, 10.f);  // jumps to the from value at once
  Step(m, 0.5f);
  EXPECT_NEAR(p.value, 7.f, 1e-4f);
  Step(m, 0.5f);
  EXPECT_EQ(p.value, 4.f);

  Prop r;
  r.value = 4;
  // Relative makes the 10 a distance: 4 + 10 = 14.
  r.To(m, 10, 1)->SetEase(Ease::Linear).SetRelative();
  Step(m, 1);
  EXPECT_EQ(r.value, 14.f);

  Prop f;
  f.value = 4;
  // The same for a from value: the start is 4 + 2 = 6, and the value jumps there at once.
  f.To(m, 2, 1)->From(true);
  EXPECT_EQ(f.value, 6.f);

  // Speed-based: 10 units at 5 per second take 2 seconds.
  Prop s;
  Tween* t = &s.To(m, 10, 5)->SetEase(Ease::Linear).SetSpeedBased();
  Step(m, 1);
  EXPECT_NEAR(s.value, 5.f, 1e-4f);
  EXPECT_FLOAT_EQ(t->Duration(), 2.f);
  Step(m, 1);
  EXPECT_EQ(s.value, 10.f);
}

TEST(Tween, TimeScalesAndUpdateTypes) {
  TweenManager m;
  Prop normal, late, fixed, independent, scaled;
  normal.To(m, 1, 1)->SetEase(Ease::Linear);
  late.To(m, 1, 1)->SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
  fixed.To(m, 1, 1)->SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
  independent.To(m, 1, 1)->SetEase(Ease::Linear).SetUpdate(true);
  scaled.To(m, 1, 1)->SetEase(Ease::Linear).set_timeScale(2);
  // The game clock runs at half speed: 0.1 scaled against 0.2 real.
  m.Update(UpdateType::Normal, 0.1f, 0.2f);
  EXPECT_NEAR(normal.value, 0.1f, 1e-5f);
  EXPECT_NEAR(independent.value, 0.2f, 1e-5f);
  EXPECT_NEAR(scaled.value, 0.2f, 1e-5f);
  EXPECT_EQ(late.value, 0.f);
  EXPECT_EQ(fixed.value, 0.f);
  m.Update(UpdateType::Late, 0.1f, 0.2f);
  m.Update(UpdateType::Fixed, 0.3f, 0.3f);
  EXPECT_NEAR(late.value, 0.1f, 1e-5f);
  EXPECT_NEAR(fixed.value, 0.3f, 1e-5f);
  // The manager's own scale multiplies the step too: 0.2 * 0.5 adds 0.1 to the 0.1 already there.
  m.timeScale = 0.5f;
  m.Update(UpdateType::Normal, 0.2f, 0.2f);
  EXPECT_NEAR(normal.value, 0.2f, 1e-5f);
}

TEST(Tween, PlayBackwardsFlipGotoAndTogglePause) {
  TweenManager m;
  Prop p;
  Tween* t = &p.To(m, 10, 1)->SetEase(Ease::Linear).SetAutoKill(false).SetId(1);
  Step(m, 0.5f);
  // Backwards from 0.5 s, a quarter second leads to 0.25 s; the flip then sends it forward to 0.5
  // s again.
  EXPECT_EQ(m.PlayBackwards(1), 1);
  Step(m, 0.25f);
  EXPECT_NEAR(p.value, 2.5f, 1e-4f);
  EXPECT_EQ(m.Flip(1), 1);
  Step(m, 0.25f);
  EXPECT_NEAR(p.value, 5.f, 1e-4f);
  // Without the third argument Goto leaves the tween paused at the given time, so the toggle that
  // follows starts it.
  EXPECT_EQ(m.Goto(1, 0.9f), 1);
  EXPECT_NEAR(p.value, 9.f, 1e-4f);
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_EQ(m.TogglePause(1), 1);
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_EQ(m.TogglePauseAll(), 1);
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_EQ(m.Goto(1, 5.f, true), 1);  // past the end completes
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(p.value, 10.f);
  EXPECT_EQ(m.PlayForward(1), 0);  // already forward and complete
  EXPECT_EQ(m.SmoothRewind(1), 1);
  // Running back from the end takes 1 s, and the tween then stops by itself at the start without
  // being killed.
  Step(m, 0.5f, 3);
  EXPECT_EQ(p.value, 0.f);
  EXPECT_FALSE(t->IsPlaying());
}

TEST(Tween, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  TweenManager m;
  Prop a, b, c;
  // Kills one tween and creates another from callbacks that run while the manager is walking its
  // tweens, so the walk must cope with changes on both sides.
  a.To(m, 1, 0.5f)->OnUpdate([&] { m.Kill("b"); }).OnComplete([&] { c.To(m, 1, 0.5f); });
  b.To(m, 1, 1)->SetId("b");
  Step(m, 0.25f);
  EXPECT_FALSE(m.IsTweening("b"));
  Step(m, 0.25f);
  EXPECT_EQ(m.TotalActiveTweens(), 1);  // c, made in a's completion, waits for the next update
  EXPECT_EQ(c.value, 0.f);
  Step(m, 0.5f);
  EXPECT_EQ(c.value, 1.f);
}

TEST(Tween, AThrowingKillCallbackStillKillsAndRecycles) {
  TweenManager m;
  Prop a, b;
  int kills = 0;
  a.To(m, 1, 1)->OnKill([] { throw std::runtime_error("boom"); });
  b.To(m, 1, 1)->OnKill([&] { ++kills; });
  // The exception reaches the caller only after the clearing is done: the second tween's callback
  // has run and both tweens are back in the pool.
  EXPECT_THROW(m.Clear(), std::runtime_error);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(m.TotalActiveTweens(), 0);
  EXPECT_EQ(m.PooledCount(), 2u);
}

TEST(Tween, RecycledTweensAllocateNothingInSteadyState) {
  TweenManager m;
  std::vector<float> values(64);
  auto cycle = [&] {
    // Each lambda points into values, so the vector must not be resized while these tweens live.
    for (float& v : values) m.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.1f)->SetTarget(&v);
    Step(m, 0.05f);
    m.KillAll();
    Step(m, 0.05f);
  };
  cycle();  // fills the pools
  const size_t pooled = m.PooledCount();
  // The first cycle has created the 64 tweens, so these ones must live off the pool. Counting
  // stops before the checks, which keeps the test framework's own allocations out of the number.
  g_Allocations = 0;
  g_Counting = true;
  for (int i = 0; i < 3; ++i) cycle();
  Step(m, 0.05f, 10);  // an idle library
  g_Counting = false;
  EXPECT_EQ(g_Allocations.load(), 0);
  EXPECT_EQ(m.PooledCount(), pooled);

  // A tween that is not recyclable is freed instead of pooled; Clear(true) empties the pools.
  m.To<float>([] { return 0.f; }, [](float) {}, 1, 1)->SetRecyclable(false);
  m.KillAll();
  // The new tween was taken out of the pool and freed on its death, so the pool ends up one short.
  EXPECT_EQ(m.PooledCount(), pooled - 1);
  m.Clear(true);
  EXPECT_EQ(m.PooledCount(), 0u);
}

TEST(Tween, LanedTweensAllocateNothingAcrossStepsAndLoopEnds) {
  // With setters among them the lanes commit in the walk; values in memory alone are written in
  // the lanes' own pass.
  for (const bool withSetters : {true, false}) {
    SCOPED_TRACE(withSetters ? "values in memory and setters" : "values in memory only");
    TweenManager m;
    std::vector<float> direct(200), through(200);
    for (size_t i = 0; i < direct.size(); ++i) {
      // Loops of different lengths end on different frames, leaving and rejoining their lanes.
      const float duration = 0.2f + 0.01f * static_cast<float>(i % 13);
      m.To<float>(&direct[i], 1, duration)->SetLoops(-1, LoopType::Yoyo);
      float* v = &through[i];
      if (withSetters)
        m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, duration)->SetLoops(-1, LoopType::Incremental);
    }
    Step(m, 1.f / 60.f, 120);  // every lane block has grown to its size
    // Without this check the test could pass with few tweens in the lanes. The limits lie below
    // the 400 and 200 tweens created, so some may be outside their lanes on this frame.
    ASSERT_GT(m.LanedCount(), withSetters ? 300u : 150u);
    g_Allocations = 0;
    g_Counting = true;
    // 4 s cover at least twelve loop ends of even the slowest tween, all inside the counted
    // stretch.
    Step(m, 1.f / 60.f, 240);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
  }
}

TEST(Tween, ClearRestoresTheSettings) {
  TweenManager m;
  m.defaultEase = Ease::Linear;
  m.timeScale = 3;
  Prop p;
  p.To(m, 1, 1);
  m.Clear();
  EXPECT_EQ(m.defaultEase, Ease::QuadOut);
  EXPECT_EQ(m.timeScale, 1.f);
  EXPECT_EQ(m.TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace tween
