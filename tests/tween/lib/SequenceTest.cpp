/*
 * Plays sequences through a manager's updates and checks where tweens, intervals and callbacks
 * land on the timeline, how loops replay it, and what completing or killing does to everything
 * nested. Props supply the tweens: each is created in the manager first and then handed to a
 * sequence, which from then on plays and controls it. Since the props are linear by default, an
 * expected value follows directly from the time passed. The last tests cover the reuse of killed
 * objects and the entries a sequence refuses.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tween/lib/TweenManager.h"

namespace tween {
namespace {

void Step(TweenManager& m, float dt, int frames = 1) {
  for (int i = 0; i < frames; ++i) m.Update(UpdateType::Normal, dt, dt);
}

// The getter and setter capture this, so a Prop must stay where it is while its tween plays. A
// later tween on the same Prop starts from the value the earlier one left.
struct Prop {
  float value = 0;
  Tween* To(TweenManager& m, float end, float duration, Ease ease = Ease::Linear) {
    auto* t = m.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    t->SetEase(ease);
    return t;
  }
};

TEST(Sequence, PlacesTweensCallbacksAndIntervalsOnOneTimeline) {
  TweenManager m;
  Prop a, b, c, e;
  int called = 0;
  Sequence* s = m.CreateSequence();
  // Join puts b at the start of a, the tween appended last. Prepend comes at the end and moves
  // everything already placed by 0.5 s, which turns the callback's 1.25 into 1.75.
  s->Append(a.To(m, 1, 1))
      .Join(b.To(m, 1, 0.5f))
      .AppendInterval(0.5f)
      .Append(c.To(m, 1, 1))
      .InsertCallback(1.25f, [&] { ++called; })
      .Prepend(e.To(m, 1, 0.5f));
  // e [0, 0.5], a [0.5, 1.5], b [0.5, 1], gap [1.5, 2], c [2, 3], callback at 1.75.
  EXPECT_FLOAT_EQ(s->Duration(), 3.f);
  EXPECT_EQ(m.TotalActiveTweens(), 1);  // the nested tweens belong to the sequence
  Step(m, 0.25f);
  EXPECT_NEAR(e.value, 0.5f, 1e-5f);
  EXPECT_EQ(a.value, 0.f);
  Step(m, 0.75f);
  EXPECT_NEAR(a.value, 0.5f, 1e-5f);
  EXPECT_EQ(b.value, 1.f);
  EXPECT_EQ(e.value, 1.f);
  // Brings the time to 1.7, just short of the callback at 1.75; the next step, to 1.8, passes it.
  Step(m, 0.7f);
  EXPECT_EQ(called, 0);
  Step(m, 0.1f);
  EXPECT_EQ(called, 1);
  Step(m, 0.7f);
  EXPECT_NEAR(c.value, 0.5f, 1e-4f);
  EXPECT_EQ(a.value, 1.f);
  Step(m, 0.5f);
  EXPECT_EQ(c.value, 1.f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(m.TotalActiveTweens(), 0);
}

TEST(Sequence, TwoTweensInsertedAtZeroCompleteWithTheLonger) {
  TweenManager m;
  Prop y, w;
  int owner = 0;
  bool done = false;
  Sequence* s = m.CreateSequence();
  s->Insert(0, y.To(m, 1.5f, 1.5f, Ease::CubicOut)).Insert(0, w.To(m, 1, 0.5f, Ease::ExpoOut));
  s->SetTarget(&owner).OnComplete([&] { done = true; });
  // 30 steps make 0.5 s, the end of the shorter tween. The 59 that follow reach 89/60 s, one frame
  // short of 1.5 s, so the completion has to come with the 90th step and no sooner.
  Step(m, 1.f / 60.f, 30);
  EXPECT_EQ(w.value, 1.f);
  EXPECT_LT(y.value, 1.5f);
  Step(m, 1.f / 60.f, 59);
  EXPECT_FALSE(done);
  Step(m, 1.f / 60.f);
  EXPECT_TRUE(done);
  EXPECT_EQ(y.value, 1.5f);
  EXPECT_FALSE(m.IsTweening(&owner));
}

TEST(Sequence, CompletingRunsTheCompletionAtOnce) {
  TweenManager m;
  Prop y, w;
  int owner = 0, completions = 0, inner = 0;
  // Both rounds complete the sequence from 0.1 s, jumping over the callback at 1 s. The sequence's
  // own completion runs in both, the callback on the timeline just in the round that passes true.
  for (bool withCallbacks : {false, true}) {
    Sequence* s = m.CreateSequence();
    s->Insert(0, y.To(m, 1.5f, 1.5f)).Insert(0, w.To(m, 1, 0.5f)).InsertCallback(1, [&] { ++inner; });
    s->SetTarget(&owner).OnComplete([&] { ++completions; });
    Step(m, 0.1f);
    // The result is 1 because the sequence is counted and its nested tweens are not.
    EXPECT_EQ(m.Complete(&owner, withCallbacks), 1);
    EXPECT_EQ(y.value, 1.5f);
    EXPECT_EQ(w.value, 1.f);
    EXPECT_FALSE(m.IsTweening(&owner));
  }
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(inner, 1);  // sequence callbacks run only when asked for
}

TEST(Sequence, CallbacksAtTheEdgesRunOncePerLoop) {
  TweenManager m;
  Prop a;
  std::vector<std::string> log;
  Sequence* s = m.CreateSequence();
  s->AppendCallback([&] { log.push_back("first"); })
      .Append(a.To(m, 1, 1))
      .AppendCallback([&] { log.push_back("end"); })
      .PrependCallback([&] { log.push_back("zero"); });
  s->SetLoops(2).OnStepComplete([&] { log.push_back("step"); });
  // Two loops of 1 s are over after four steps, so the fifth finds nothing to play and must add
  // nothing to the log.
  Step(m, 0.5f, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "first", "end", "step", "zero", "first", "end", "step"}));
  EXPECT_EQ(a.value, 1.f);
}

TEST(Sequence, YoyoPlaysTheTimelineBack) {
  TweenManager m;
  Prop a, b;
  Sequence* s = m.CreateSequence();
  s->Append(a.To(m, 1, 1)).Append(b.To(m, 1, 1));
  s->SetLoops(2, LoopType::Yoyo);
  // One update crosses the first loop's end at 2 s and goes 0.5 s back, to 1.5 on the timeline: a
  // is still at its end and b is halfway. The next second leads to 0.5, where b is back at its
  // start.
  Step(m, 2.5f);
  EXPECT_EQ(a.value, 1.f);
  EXPECT_NEAR(b.value, 0.5f, 1e-5f);
  Step(m, 1.f);
  EXPECT_NEAR(a.value, 0.5f, 1e-5f);
  EXPECT_EQ(b.value, 0.f);
  Step(m, 1.f);
  EXPECT_EQ(a.value, 0.f);
  EXPECT_EQ(m.TotalActiveTweens(), 0);
}

TEST(Sequence, RestartLoopsShowTheStartAgain) {
  TweenManager m;
  Prop a;
  Sequence* s = m.CreateSequence();
  s->AppendInterval(0.5f).Append(a.To(m, 1, 1));
  s->SetLoops(2);
  Step(m, 1.4f);
  EXPECT_NEAR(a.value, 0.9f, 1e-5f);
  // A loop lasts 1.5 s, so 1.75 s lie 0.25 s into the second one. The tween hasn't begun there and
  // has to show its start value again, not the end of the loop before.
  Step(m, 0.35f);
  EXPECT_EQ(a.value, 0.f);  // back in the interval of loop two
  Step(m, 0.75f);
  EXPECT_NEAR(a.value, 0.5f, 1e-5f);
}

TEST(Sequence, KillingTheSequenceKillsEveryNestedTweenOnce) {
  TweenManager m;
  Prop a, b, c;
  int kills = 0;
  Sequence* inner = m.CreateSequence();
  inner->Append(&c.To(m, 1, 1)->OnKill([&] { ++kills; }));
  inner->OnKill([&] { ++kills; });
  Sequence* s = m.CreateSequence();
  s->Append(&a.To(m, 1, 1)->OnKill([&] { ++kills; })).Join(&b.To(m, 1, 1)->OnKill([&] { ++kills; })).Append(inner);
  s->SetId("seq").OnKill([&] { ++kills; });
  Step(m, 0.5f);
  // Nested tweens are played and controlled by their sequence only.
  Tween* nested = b.To(m, 5, 1);
  // Joined while the sequence is already running. From here on the tween refuses to be paused by
  // itself.
  s->Join(nested);
  EXPECT_FALSE(nested->Pause());
  EXPECT_EQ(m.Kill("seq"), 1);
  // The three tweens with a callback, the inner sequence and the outer one make five; the tween
  // joined later has none. The same count after KillAll and Clear shows that no kill callback runs
  // twice.
  EXPECT_EQ(kills, 5);
  const size_t pooled = m.PooledCount();
  EXPECT_GE(pooled, 6u);
  m.KillAll();
  m.Clear();
  EXPECT_EQ(kills, 5);
  // The same objects come back for the next sequence.
  Sequence* again = m.CreateSequence();
  again->Append(a.To(m, 1, 1));
  // A new sequence and its one tween take two objects out of the pool, so nothing new had to be
  // made for them.
  EXPECT_EQ(m.PooledCount(), pooled - 2);
}

TEST(Sequence, RejectsDeadNestedAndSelf) {
  TweenManager m;
  Prop a;
  Sequence* s = m.CreateSequence();
  Sequence* other = m.CreateSequence();
  Tween* t = a.To(m, 1, 1);
  other->Append(t);
  // In turn a tween that already belongs to another sequence, the sequence itself, and null. Each
  // is ignored and the call can still be chained.
  s->Append(t).Append(s).Append(nullptr);
  Tween* dead = a.To(m, 1, 1);
  dead->Kill();
  s->Append(dead);
  EXPECT_EQ(s->size(), 0u);
  other->Append(s);
  s->Append(other);  // would make a cycle
  EXPECT_EQ(s->size(), 0u);
}

}  // namespace
}  // namespace tween
