// Float tweens stepped in the manager's lanes show exactly what their own step shows, in the same
// order, and leave their lane whenever a setting, a control or a loop's end needs the tween itself.
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "tween/lib/TweenManager.h"

namespace tween {
namespace {

// Hands the same delta to both of the update's time arguments, so tests built on it can't tell a
// tween that ignores the game's time scale from one that follows it. The comparisons that need the
// difference call Update themselves and halve the last argument.
void Step(TweenManager& m, float dt, int frames = 1) {
  for (int i = 0; i < frames; ++i) m.Update(UpdateType::Normal, dt, dt);
}

// Compares the stored bytes rather than the values: == would accept 0 against -0 and would reject
// two identical NaNs, and the lanes must match the tween's own step to the last bit.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rows fill these fields by position, so their order matters: a row gives values up to the last
// field it changes and leaves the rest to the defaults. A new field belongs at the end, or the
// existing rows shift their meaning.
struct Settings {
  const char* name;
  Ease ease;
  float amount = kDefaultOvershoot, period = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float delay = 0;
  float timeScale = 1;
  bool snapping = false;
  bool independent = false;
  float duration = 0.7f;
};

// Configures a tween to 3 from whatever the value holds when it starts. The managers being
// compared get their tween from here, so any difference between them comes from how they step it
// and not from how it was set up.
TweenerT<float>* Make(TweenManager& m, float* value, const Settings& s) {
  auto* t = m.To<float>(value, 3.f, s.duration);
  t->SetEase(s.ease, s.amount, s.period).SetLoops(s.loops, s.loopType).SetDelay(s.delay);
  t->SetUpdate(UpdateType::Normal, s.independent);
  t->SetSnapping(s.snapping);
  t->set_timeScale(s.timeScale);
  return t;
}

TEST(FloatLanes, LanedTweensShowTheSameBitsAsTheirOwnStep) {
  const Settings cases[] = {
      {"linear", Ease::Linear},
      {"quad out yoyo", Ease::QuadOut, kDefaultOvershoot, 0, 5, LoopType::Yoyo},
      {"cubic in-out incremental", Ease::CubicInOut, kDefaultOvershoot, 0, 4, LoopType::Incremental},
      {"expo out endless restart", Ease::ExpoOut, kDefaultOvershoot, 0, -1, LoopType::Restart},
      {"elastic with amplitude and period", Ease::ElasticOut, 1.5f, 0.2f, 3, LoopType::Yoyo},
      {"back with overshoot", Ease::BackInOut, 2.5f, 0, 2},
      {"flash with dips", Ease::FlashIn, 4, 0.5f, 2, LoopType::Yoyo},
      {"bounce after a delay", Ease::BounceOut, kDefaultOvershoot, 0, 2, LoopType::Restart, 0.3f},
      {"sine with its own time scale", Ease::SineInOut, kDefaultOvershoot, 0, 3, LoopType::Yoyo, 0, 1.7f},
      {"snapped", Ease::QuadIn, kDefaultOvershoot, 0, 2, LoopType::Incremental, 0, 1, true},
      {"independent of the game's time scale", Ease::CircOut, kDefaultOvershoot, 0, 2, LoopType::Yoyo, 0, 1, false,
       true},
      {"an instant tween", Ease::QuadOut, kDefaultOvershoot, 0, 3, LoopType::Restart, 0, 1, false, false, 0},
  };
  for (const Settings& s : cases) {
    SCOPED_TRACE(s.name);
    // The same tween three times. Alone in its manager, the first is written by the lanes' own
    // pass; the second shares its manager with a tween through a setter, so its lane commits in
    // the walk; the third has an update callback, which keeps it out of the lanes.
    TweenManager quiet, ordered, own;
    // The manager's scale of 0.9 and the halved last argument of Update below keep the two kinds
    // of time apart. A lane that advanced its tween by the wrong delta would therefore show other
    // bits than the tween's own step.
    quiet.timeScale = ordered.timeScale = own.timeScale = 0.9f;
    float a = 1, c = 1, b = 1;
    Tween* la = Make(quiet, &a, s);
    // Created before the setter tween that follows, so this manager holds two tweens, and a laned
    // count of 2 means that this one and its neighbour are both in lanes in the same frame.
    Tween* lc = Make(ordered, &c, s);
    float elsewhere = 0;
    // Lasts 1000 s against the roughly 9 s that 400 frames cover, so it is still running whenever
    // the tween under test is compared. Its getter returns a constant; just the setter matters
    // here.
    ordered.To<float>([] { return 0.f; }, [&elsewhere](float v) { elsewhere = v; }, 1, 1000);
    Tween* ob = Make(own, &b, s);
    int updates = 0;
    ob->OnUpdate([&] { ++updates; });
    bool sawLane = false, sawOrderedLane = false;
    for (int frame = 0; frame < 400; ++frame) {
      // Uneven frames let loops and delays end at varying distances into a frame, so the time
      // carried over a loop's end differs from one loop to the next.
      const float dt = frame % 3 == 0 ? 1.f / 30 : 1.f / 60;
      quiet.Update(UpdateType::Normal, dt, dt * 0.5f);
      ordered.Update(UpdateType::Normal, dt, dt * 0.5f);
      own.Update(UpdateType::Normal, dt, dt * 0.5f);
      // Remembers whether the tween was laned in at least one frame. A check in every frame would
      // be wrong, since a tween may be out of its lane during its delay or around a loop's end.
      sawLane = sawLane || quiet.LanedCount() == 1;
      sawOrderedLane = sawOrderedLane || ordered.LanedCount() == 2;
      EXPECT_EQ(own.LanedCount(), 0u);
      ASSERT_TRUE(SameBits(a, b)) << "frame " << frame << ": " << a << " vs " << b;
      ASSERT_TRUE(SameBits(c, b)) << "frame " << frame << ": " << c << " vs " << b;
      // Activity is compared before the loop is left, so a tween that ends a frame early or late
      // in one manager fails here. The state below is read just while the tweens still run.
      ASSERT_EQ(la->IsActive(), ob->IsActive()) << "frame " << frame;
      ASSERT_EQ(lc->IsActive(), ob->IsActive()) << "frame " << frame;
      if (!la->IsActive()) break;
      for (Tween* laned : {la, lc}) {
        // These getters are asked while the tween may be in a lane, so they have to answer with
        // the time the lane has reached and not with what the tween held when it entered.
        ASSERT_TRUE(SameBits(laned->Elapsed(), ob->Elapsed())) << "frame " << frame;
        ASSERT_TRUE(SameBits(laned->Elapsed(false), ob->Elapsed(false))) << "frame " << frame;
        ASSERT_EQ(laned->CompletedLoops(), ob->CompletedLoops()) << "frame " << frame;
        ASSERT_EQ(laned->IsComplete(), ob->IsComplete()) << "frame " << frame;
      }
    }
    EXPECT_GT(updates, 0);
    EXPECT_GT(elsewhere, 0.f);
    // Guards against a pass that proves nothing: if a tween with a duration never got a lane, the
    // comparisons above would set its own step against itself. With duration 0 the expectation
    // turns round and no lane may be seen.
    EXPECT_EQ(sawLane, s.duration > 0) << "an instant tween never sits inside a loop";
    EXPECT_EQ(sawOrderedLane, s.duration > 0);
  }
}

// Values in memory are written in the lanes' own pass only when nothing can tell the order of the
// writes. Each case holds something that can: its values and what its callbacks see match the
// tweens' own steps, frame by frame.
TEST(FloatLanes, WhatCanSeeTheOrderOfTheWritesKeepsTheWalksOrder) {
  // The builders are plain function pointers, so their lambdas can't capture anything. What the
  // callbacks need comes in through the parameters, which lets one builder serve both managers
  // with separate values and logs.
  struct Case {
    const char* name;
    // Makes the tweens on `v` (four values); callbacks append what they read to `seen`.
    std::vector<Tween*> (*build)(TweenManager& m, std::vector<float>& v, std::vector<float>& seen);
    // Compared at the end with whether the log holds anything, so a case whose callbacks should
    // read can't pass merely because they never ran.
    bool reads;  // whether callbacks read values
  };
  const Case cases[] = {
      {"two tweens on one value: the later one's write stays",
       [](TweenManager& m, std::vector<float>& v, std::vector<float>&) {
         // The first and third tween write the same value, and the third was created later, so its
         // write has to be the one left after every frame while both play. The differing durations
         // of 0.9, 0.4 and 0.7 s make the loop ends fall in different frames.
         return std::vector<Tween*>{
             &m.To<float>(&v[0], 5.f, 0.9f)->SetLoops(-1, LoopType::Yoyo),
             &m.To<float>(&v[1], 2.f, 0.4f)->SetLoops(-1, LoopType::Yoyo),
             &m.To<float>(&v[0], -3.f, 0.7f)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart),
         };
       },
       false},
      {"a loop's callback reads a value a later tween writes",
       [](TweenManager& m, std::vector<float>& v, std::vector<float>& seen) {
         // The callback runs during the first tween's step, before the second has written in that
         // frame, so it must read the value of the frame before. Writing the second tween's value
         // ahead of the walk would let it see the new one too early.
         float* later = &v[1];
         return std::vector<Tween*>{
             &m.To<float>(&v[0], 1.f, 0.25f)->SetLoops(-1).OnStepComplete([later, &seen] { seen.push_back(*later); }),
             &m.To<float>(&v[1], 4.f, 3.f)->SetEase(Ease::Linear),
         };
       },
       true},
      {"a tween leaving its delay reads a value on start",
       [](TweenManager& m, std::vector<float>& v, std::vector<float>& seen) {
         // The start callback fires in the first tween's turn once 0.3 s of delay have passed. The
         // tween writing the value it reads comes later in creation order, so that frame's write
         // must not be visible yet.
         float* other = &v[2];
         return std::vector<Tween*>{
             &m.To<float>(&v[0], 1.f, 2.f)->SetDelay(0.3f).OnStart([other, &seen] { seen.push_back(*other); }),
             &m.To<float>(&v[2], 8.f, 2.f)->SetEase(Ease::Linear),
         };
       },
       true},
      {"a tween through a setter reads a value an earlier tween writes",
       [](TweenManager& m, std::vector<float>& v, std::vector<float>& seen) {
         // The opposite direction: the setter runs after the first tween's turn, so it must
         // already read this frame's value. A write held back to the end of the update would give
         // it the old one.
         float* earlier = &v[0];
         return std::vector<Tween*>{
             &m.To<float>(&v[0], 3.f, 1.5f)->SetLoops(-1, LoopType::Yoyo),
             m.To<float>([] { return 0.f; }, [earlier, &seen](float) { seen.push_back(*earlier); }, 1.f, 2.f),
             m.To<float>(&v[3], 3.f, 1.f),
         };
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager laned, own;
    std::vector<float> a(4, 0.5f), b(4, 0.5f), seenLaned, seenOwn;
    // Both calls create the tweens in the same order on their own four values. The vectors are
    // never resized afterwards, which keeps the element pointers held by tweens and callbacks
    // valid.
    c.build(laned, a, seenLaned);
    // An update callback keeps each of the own manager's tweens out of the lanes: they step one
    // after another in creation order.
    for (Tween* t : c.build(own, b, seenOwn)) t->OnUpdate([] {});
    bool sawLane = false;
    for (int frame = 0; frame < 200; ++frame) {
      const float dt = frame % 4 == 0 ? 1.f / 30 : 1.f / 60;
      laned.Update(UpdateType::Normal, dt, dt);
      own.Update(UpdateType::Normal, dt, dt);
      sawLane = sawLane || laned.LanedCount() > 0;
      EXPECT_EQ(own.LanedCount(), 0u);
      // Checks the four values after every frame and not just at the end, because a wrong order
      // may leave a wrong value for one frame that the next write covers up.
      for (size_t k = 0; k < a.size(); ++k)
        ASSERT_TRUE(SameBits(a[k], b[k])) << "frame " << frame << " value " << k << ": " << a[k] << " vs " << b[k];
      // The lengths must agree before the entries are compared: the assertion leaves the test on a
      // mismatch, so the loop below never indexes past the end of the other log.
      ASSERT_EQ(seenLaned.size(), seenOwn.size()) << "frame " << frame;
      for (size_t k = 0; k < seenLaned.size(); ++k)
        ASSERT_TRUE(SameBits(seenLaned[k], seenOwn[k])) << "frame " << frame << " read " << k;
    }
    EXPECT_TRUE(sawLane);
    EXPECT_EQ(!seenOwn.empty(), c.reads);
  }
}

TEST(FloatLanes, SettersAndCallbacksRunInCreationOrderAcrossLanedAndOwnSteps) {
  TweenManager m;
  std::vector<std::string> log;
  // Makes a setter that records its tween's name each time it is called. The value is ignored, so
  // the log shows nothing but the order and the number of writes.
  auto logger = [&log](const char* name) { return [&log, name](float) { log.emplace_back(name); }; };
  m.To<float>([] { return 0.f; }, logger("a"), 1, 10)->SetEase(Ease::Linear);
  m.To<float>([] { return 0.f; }, logger("b"), 1, 10)->OnUpdate([&log] { log.emplace_back("b:update"); });
  m.To<float>([] { return 0.f; }, logger("c"), 1, 10);
  // Ends a loop every 0.25 s, on its own path, between the laned ones.
  m.To<float>([] { return 0.f; }, logger("d"), 1, 0.25f)->SetLoops(-1).OnStepComplete([&log] {
    log.emplace_back("d:loop");
  });
  m.To<float>([] { return 0.f; }, logger("e"), 1, 10);
  // One update comes before the count, which gives the tweens their first step. The log it
  // produces is thrown away by the clear at the top of the loop.
  Step(m, 0.1f);
  EXPECT_EQ(m.LanedCount(), 4u);  // a, c, d and e; b has an update callback
  const std::vector<std::string> frame = {"a", "b", "b:update", "c", "d", "e"};
  // These steps take the time from 0.2 to 0.7 s, across the loop ends of d at 0.25 and 0.5 s. The
  // second lies right on a step, where rounding may move it to the next frame, so the log's length
  // selects the expected order instead of the step's number.
  for (int i = 0; i < 6; ++i) {
    log.clear();
    Step(m, 0.1f);
    SCOPED_TRACE(i);
    if (log.size() == frame.size() + 2) {
      // d ended a loop: its last value of that loop, the callback, then the new loop's first.
      EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b:update", "c", "d", "d:loop", "d", "e"}));
    } else {
      EXPECT_EQ(log, frame);
    }
  }
}

TEST(FloatLanes, ACallbackThatChangesALaterLanedTweenIsSeenInTheSameUpdate) {
  struct Case {
    const char* name;
    void (*change)(Tween& later);
    float expected;  // the later tween's value after the second update
  };
  // The later tween is linear from 0 to 1 over 1 s and would show 0.2 after two steps of 0.1 s.
  // Paused or killed, it keeps the first step's 0.1; at half speed it reaches 0.1 + 0.05 = 0.15;
  // with QuadIn it shows 0.2 squared = 0.04. Goto without its second argument leaves it at 0.5 and
  // doesn't play on to 0.6 in the same update.
  const Case cases[] = {
      {"paused", [](Tween& t) { t.Pause(); }, 0.1f},
      {"killed", [](Tween& t) { t.Kill(); }, 0.1f},
      {"completed", [](Tween& t) { t.Complete(); }, 1.f},
      {"sent to a time", [](Tween& t) { t.Goto(0.5f); }, 0.5f},
      {"slowed down", [](Tween& t) { t.set_timeScale(0.5f); }, 0.15f},
      {"eased another way", [](Tween& t) { t.SetEase(Ease::QuadIn); }, 0.04f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager m;
    float later = 0;
    // Still null when the first tween is created, because that one must come earlier in the walk.
    // The setter dereferences it just when act is set, which happens after the pointer has been
    // filled in.
    Tween* laterTween = nullptr;
    bool act = false;
    m.To<float>([] { return 0.f; },
                [&](float) {
                  // Makes the change during the earlier tween's turn, while the later one is laned
                  // and hasn't had its turn. Clearing act afterwards limits it to a single change.
                  if (act) c.change(*laterTween);
                  act = false;
                },
                1, 10);
    laterTween = m.To<float>(&later, 1, 1);
    laterTween->SetEase(Ease::Linear);
    Step(m, 0.1f);
    // Without this the case could pass with the later tween on its own path, where a change is
    // seen anyway. Both have to be laned before the change is made.
    ASSERT_EQ(m.LanedCount(), 2u);
    act = true;
    Step(m, 0.1f);
    EXPECT_NEAR(later, c.expected, 1e-5f);
  }
}

TEST(FloatLanes, ASetterMayKillItsOwnTweenAndReadTheOthers) {
  TweenManager m;
  float first = 0, second = 0;
  Tween* other = m.To<float>(&first, 1, 1);
  other->SetEase(Ease::Linear);
  std::vector<float> seen;
  Tween* self = nullptr;
  int kills = 0;
  // The setter captures self by reference because the pointer is assigned after the tween has been
  // created. It is used once v exceeds 0.25, which takes updates, so it is set by then.
  self = m.To<float>([] { return 0.f; },
                     [&](float v) {
                       second = v;
                       seen.push_back(other->Elapsed());
                       // The values arrive as 0.1, 0.2 and 0.3, so the third call kills the tween
                       // from inside its own setter. The remaining two of the five steps must not
                       // call the setter again, which is why second stays at 0.3 and seen holds
                       // three entries.
                       if (v > 0.25f) self->Kill();
                     },
                     1, 1);
  self->SetEase(Ease::Linear).OnKill([&] { ++kills; });
  Step(m, 0.1f, 5);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(self->IsActive());
  EXPECT_NEAR(second, 0.3f, 1e-5f);
  // The earlier tween's step is shown before the setter runs, every frame.
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], 0.1f * static_cast<float>(i + 1), 1e-5f);
  // The other tween is untouched by the kill and plays through all five steps, to 0.5, and it
  // alone is left in a lane.
  EXPECT_NEAR(first, 0.5f, 1e-5f);
  EXPECT_EQ(m.LanedCount(), 1u);
}

TEST(FloatLanes, ASetterThatThrowsStopsTheUpdateAndTheNextOneGoesOnAsTheTweensOwnStepsWould) {
  TweenManager laned, own;
  std::vector<float> a(3, 0.f), b(3, 0.f);
  // Declared outside the loops because the setter captures it by reference: the frame loop below
  // counts with this same variable, which is how the setter knows when to throw.
  int frame = 0;
  auto thrower = [&frame](float) {
    if (frame == 4) throw std::runtime_error("setter failed");
  };
  for (TweenManager* m : {&laned, &own}) {
    std::vector<float>& v = m == &laned ? a : b;
    // Created first, so the exception comes before the other two have had their turn in the walk.
    // What they show in that frame depends on how the lanes deal with an interrupted update.
    Tween* first = m->To<float>([] { return 0.f; }, thrower, 1, 1);
    Tween* second = m->To<float>(&v[0], 1, 0.8f);
    Tween* third = m->To<float>(&v[1], 2, 0.5f);
    // Endless, so that something is still laned at the end: 40 frames of 1/30 s come to about 1.3
    // s, by which time the tweens of 1 s and 0.8 s have finished.
    third->SetLoops(-1, LoopType::Yoyo);
    if (m == &own)
      for (Tween* t : {first, second, third}) t->OnUpdate([] {});
  }
  for (frame = 0; frame < 40; ++frame) {
    for (TweenManager* m : {&laned, &own}) {
      if (frame == 4)
        EXPECT_THROW(Step(*m, 1.f / 30), std::runtime_error);
      else
        Step(*m, 1.f / 30);
    }
    // Also runs for the frame that threw, so both the values left behind by the broken update and
    // those of the frames after it must match the tweens' own steps.
    for (size_t k = 0; k < a.size(); ++k) ASSERT_TRUE(SameBits(a[k], b[k])) << "frame " << frame << " value " << k;
  }
  EXPECT_GT(laned.LanedCount(), 0u);
}

TEST(FloatLanes, ATweenOnAFloatInMemoryReadsItAtTheStartAndPlaysFrom) {
  TweenManager m;
  float up = 2, down = 2;
  m.To<float>(&up, 4, 1)->SetEase(Ease::Linear);
  m.To<float>(&down, 4, 1)->From().SetEase(Ease::Linear);  // from 4 to the current 2
  // Checked before any update: From puts the given value in place at once, so the target never
  // shows its old value for a frame.
  EXPECT_EQ(down, 4.f);
  Step(m, 0.25f);
  // A quarter of the way, the first goes from 2 towards 4 and shows 2.5, while the reversed one
  // goes from 4 towards 2 and shows 3.5.
  EXPECT_NEAR(up, 2.5f, 1e-6f);
  EXPECT_NEAR(down, 3.5f, 1e-6f);
  // 0.25 and 0.75 add up to exactly 1 in binary, so this step ends both tweens and the end values
  // can be compared without a tolerance.
  Step(m, 0.75f);
  EXPECT_EQ(up, 4.f);
  EXPECT_EQ(down, 2.f);
  EXPECT_EQ(m.TotalActiveTweens(), 0);
  EXPECT_EQ(m.LanedCount(), 0u);
}

TEST(FloatLanes, ControlsAndSequencesTakeTweensOutOfTheirLanes) {
  TweenManager m;
  // Sized once and never grown, since the tweens keep pointers to its elements.
  std::vector<float> values(6, 0.f);
  std::vector<Tween*> tweens;
  for (float& v : values) {
    tweens.push_back(m.To<float>(&v, 1, 1));
    tweens.back()->SetEase(Ease::Linear);
  }
  Step(m, 0.2f);
  ASSERT_EQ(m.LanedCount(), 6u);
  tweens[0]->Pause();
  tweens[1]->Kill();
  tweens[2]->SetLoops(3);
  m.CreateSequence()->Append(tweens[3]);
  // Counted without an update in between: pausing, killing, changing the loops and nesting each
  // take their tween out as the call is made, which leaves two of the six.
  EXPECT_EQ(m.LanedCount(), 2u);
  // The time gained in the lane must go back to the tween when it leaves, so the paused tween and
  // one still laned both report 0.2.
  EXPECT_NEAR(tweens[0]->Elapsed(), 0.2f, 1e-6f);
  EXPECT_NEAR(tweens[4]->Elapsed(), 0.2f, 1e-6f);
  Step(m, 0.2f);
  EXPECT_NEAR(values[0], 0.2f, 1e-6f);  // paused
  EXPECT_NEAR(values[1], 0.2f, 1e-6f);  // killed
  EXPECT_NEAR(values[2], 0.4f, 1e-6f);  // stepped by itself, then back in its lane
  EXPECT_NEAR(values[3], 0.2f, 1e-6f);  // now its sequence's, which starts from 0
  EXPECT_NEAR(values[5], 0.4f, 1e-6f);
  // A sequence counts once, however many tweens it holds, so tween 3 doesn't add to the count on
  // its own.
  EXPECT_EQ(m.LanedCount(), 4u);  // 2, 4, 5 and the sequence with 3 in it
  m.KillAll();
  EXPECT_EQ(m.LanedCount(), 0u);
  EXPECT_EQ(m.TotalActiveTweens(), 0);
}

// A sequence of float tweens on values in memory, built the same way in two managers.
struct SequenceShape {
  const char* name;
  void (*build)(TweenManager& m, Sequence& s, std::vector<float>& values);
  bool lanes;  // whether the shape can be stepped in a lane at all
};

// Two tweens start together and end at 0.5 s and 1.5 s, so for the last second the sequence plays
// on with one of them already finished.
void Rise(TweenManager& m, Sequence& s, std::vector<float>& v) {
  s.Insert(0, &m.To<float>(&v[0], 1.5f, 1.5f)->SetEase(Ease::CubicOut));
  s.Insert(0, &m.To<float>(&v[1], 1.f, 0.5f)->SetEase(Ease::ExpoOut));
}

TEST(FloatLanes, LanedSequencesShowTheSameBitsAsTheirOwnStep) {
  const SequenceShape shapes[] = {
      {"a rise and a fade", Rise, true},
      {"appended one after another",
       [](TweenManager& m, Sequence& s, std::vector<float>& v) {
         // The first value plays in [0, 0.3], the second in [0.3, 0.7], the third joins the second
         // in [0.3, 0.5] and the last takes [0.9, 1]. Between 0.7 and 0.9 no tween plays, yet the
         // sequence's time has to go on.
         s.Append(&m.To<float>(&v[0], 2.f, 0.3f)->SetEase(Ease::QuadIn));
         s.Append(&m.To<float>(&v[1], -1.f, 0.4f)->SetEase(Ease::BackOut, 2.f));
         s.Join(&m.To<float>(&v[2], 5.f, 0.2f)->SetEase(Ease::ElasticOut, 1.2f, 0.25f));
         s.Insert(0.9f, m.To<float>(&v[3], 3.f, 0.1f));
       },
       true},
      {"restarted and yoyo loops of the sequence and its tweens",
       [](TweenManager& m, Sequence& s, std::vector<float>& v) {
         // The nested loops stretch the timeline to 3 * 0.25 = 0.75 s, and three passes of the
         // sequence make 2.25 s. On the pass played backwards the nested tweens cross their own
         // loop ends in reverse.
         s.SetLoops(3, LoopType::Yoyo);
         s.SetEase(Ease::QuadInOut);
         s.Insert(0, &m.To<float>(&v[0], 2.f, 0.25f)->SetLoops(3, LoopType::Yoyo));
         s.Insert(0.1f, &m.To<float>(&v[1], 2.f, 0.2f)->SetLoops(2, LoopType::Incremental));
         s.Insert(0.2f, &m.To<float>(&v[2], 9.f, 0.3f)->SetSnapping());
       },
       true},
      {"with its own time scale and ignoring the game's",
       [](TweenManager& m, Sequence& s, std::vector<float>& v) {
         // The slowest shape to finish: two loops of 1.5 s advance at 1.3 times the halved delta,
         // so they need about 4.6 s of the 6.25 s that 300 frames cover.
         Rise(m, s, v);
         s.set_timeScale(1.3f);
         s.SetUpdate(true);
         s.SetLoops(2, LoopType::Restart);
       },
       true},
      {"a tween through a setter stays out",
       [](TweenManager& m, Sequence& s, std::vector<float>& v) {
         float* x = &v[0];
         s.Insert(0, m.To<float>([x] { return *x; }, [x](float f) { *x = f; }, 2.f, 0.5f));
       },
       false},
      {"a tween with a delay stays out",
       [](TweenManager& m, Sequence& s, std::vector<float>& v) {
         s.Insert(0, &m.To<float>(&v[0], 2.f, 0.5f)->SetDelay(0.1f));
       },
       false},
      {"a callback on the timeline stays out",
       [](TweenManager& m, Sequence& s, std::vector<float>& v) {
         // The same two tweens are laned in the first shape, so the callback alone is what keeps
         // this sequence out.
         Rise(m, s, v);
         s.InsertCallback(0.7f, [] {});
       },
       false},
  };
  for (const SequenceShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TweenManager laned, own;
    std::vector<float> a(4, 0.5f), b(4, 0.5f);
    Sequence* la = laned.CreateSequence();
    Sequence* ob = own.CreateSequence();
    shape.build(laned, *la, a);
    shape.build(own, *ob, b);
    int completions = 0;
    // One manager counts up and the other down, so the sum is 0 just when both completed equally
    // often. The update callback added to the second sequence keeps it out of the lanes.
    la->OnComplete([&] { ++completions; });
    ob->OnComplete([&] { --completions; }).OnUpdate([] {});
    bool sawLane = false;
    for (int frame = 0; frame < 300 && ob->IsActive(); ++frame) {
      const float dt = frame % 4 == 0 ? 1.f / 30 : 1.f / 60;
      laned.Update(UpdateType::Normal, dt, dt * 0.5f);
      own.Update(UpdateType::Normal, dt, dt * 0.5f);
      sawLane = sawLane || laned.LanedCount() > 0;
      for (size_t k = 0; k < a.size(); ++k)
        ASSERT_TRUE(SameBits(a[k], b[k])) << "frame " << frame << " value " << k << ": " << a[k] << " vs " << b[k];
      ASSERT_EQ(la->IsActive(), ob->IsActive()) << "frame " << frame;
      if (!la->IsActive()) break;
      ASSERT_TRUE(SameBits(la->Elapsed(), ob->Elapsed())) << "frame " << frame;
      ASSERT_EQ(la->CompletedLoops(), ob->CompletedLoops()) << "frame " << frame;
    }
    EXPECT_FALSE(la->IsActive()) << "every shape ends within 300 frames";
    EXPECT_EQ(completions, 0) << "each completed once";
    // Works in both directions: shapes that qualify must have been laned at least once, and the
    // others must not be laned in any frame.
    EXPECT_EQ(sawLane, shape.lanes);
  }
}

TEST(FloatLanes, TouchingANestedTweenOrItsSequenceTakesTheSequenceOut) {
  struct Case {
    const char* name;
    void (*touch)(Sequence& s, Tween& nested);
    float risen;  // the first value after one more frame
  };
  // After two steps the nested tween stands at 0.2. Setting the same ease again or appending an
  // interval keeps that position, so the next step shows 0.3; a pause holds 0.2; going back to 0.1
  // and playing on gives 0.1 + 0.1 = 0.2.
  const Case cases[] = {
      {"the nested tween eased another way", [](Sequence&, Tween& t) { t.SetEase(Ease::Linear); }, 0.3f},
      {"the sequence paused", [](Sequence& s, Tween&) { s.Pause(); }, 0.2f},
      {"the sequence sent back", [](Sequence& s, Tween&) { s.Goto(0.1f, true); }, 0.2f},
      {"a tween added to the sequence", [](Sequence& s, Tween&) { s.AppendInterval(1); }, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenManager m;
    float v = 0;
    Sequence* s = m.CreateSequence();
    Tween* nested = m.To<float>(&v, 1.f, 1.f);
    nested->SetEase(Ease::Linear);
    s->Append(nested);
    Step(m, 0.1f, 2);
    ASSERT_EQ(m.LanedCount(), 1u);
    EXPECT_NEAR(nested->Elapsed(), 0.2f, 1e-6f);
    c.touch(*s, *nested);
    // Read right after the touch and before the next update, so the sequence must leave its lane
    // during the call itself, even when just a tween nested in it was changed.
    EXPECT_EQ(m.LanedCount(), 0u);
    Step(m, 0.1f);
    EXPECT_NEAR(v, c.risen, 1e-5f);
  }
}

TEST(FloatLanes, OnlyTheUpdateTypeBeingSteppedMoves) {
  TweenManager m;
  float normal = 0, late = 0, fixed = 0;
  m.To<float>(&normal, 1, 1)->SetEase(Ease::Linear);
  m.To<float>(&late, 1, 1)->SetEase(Ease::Linear).SetUpdate(UpdateType::Late);
  m.To<float>(&fixed, 1, 1)->SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
  // Each type is updated once so that all three tweens get a lane. The count is the total over the
  // update types, hence 3.
  for (UpdateType type : {UpdateType::Normal, UpdateType::Late, UpdateType::Fixed}) m.Update(type, 0.1f, 0.1f);
  ASSERT_EQ(m.LanedCount(), 3u);
  // One more late and two more fixed updates make one, two and three steps in all. Any update that
  // also moved another type's lanes would push one of the values past its 0.1, 0.2 or 0.3.
  m.Update(UpdateType::Late, 0.1f, 0.1f);
  m.Update(UpdateType::Fixed, 0.1f, 0.1f);
  m.Update(UpdateType::Fixed, 0.1f, 0.1f);
  EXPECT_NEAR(normal, 0.1f, 1e-6f);
  EXPECT_NEAR(late, 0.2f, 1e-6f);
  EXPECT_NEAR(fixed, 0.3f, 1e-6f);
}

}  // namespace
}  // namespace tween
