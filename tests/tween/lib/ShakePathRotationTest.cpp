/*
 * Runs shakes, paths and rotations through a manager and compares positions, offsets and
 * orientations with values worked out by hand. A target is read and written through a getter and a
 * setter, so the tests see just what the manager writes during Update. The tweeners' own data,
 * such as a shake's offsets or a path's waypoints, is read after a first step. Comparisons allow a
 * small tolerance, and rotations are compared by angle or by the vector they turn.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "tween/lib/TweenManager.h"

namespace tween {
namespace {

void Step(TweenManager& m, float dt, int frames = 1) {
  for (int i = 0; i < frames; ++i) m.Update(UpdateType::Normal, dt, dt);
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Both functions capture this, so a Vec has to stay in place while a tween holds them.
struct Vec {
  Vector3 value;
  std::function<Vector3()> get() {
    return [this] { return value; };
  }
  std::function<void(Vector3)> set() {
    return [this](Vector3 v) { value = v; };
  }
};

TEST(Shake, FadesOutAroundTheStartAndComesBack) {
  TweenManager m;
  Vec p;
  p.value = {5, 5, 5};
  ShakeTweener* s = m.Shake(p.get(), p.set(), 0.5f, {1, 1, 1});
  EXPECT_EQ(s->vibrato(), 10);
  EXPECT_EQ(s->randomness(), 90.f);
  EXPECT_TRUE(s->fadeOut());
  Step(m, 0.01f);
  // 10 per second over 0.5 s: five segments, each offset shorter than the one before.
  const std::vector<Vector3> offsets = s->offsets();
  ASSERT_EQ(offsets.size(), 6u);
  ExpectNear(offsets.front(), {});
  ExpectNear(offsets.back(), {});
  // The offsets between the two zero ends shrink evenly with the strength of 1: 0.8, 0.6, 0.4 and
  // 0.2.
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(Magnitude(offsets[i]), (5 - i) / 5.f, 1e-4f) << i;
  float furthest = 0;
  for (int i = 0; i < 60; ++i) {
    Step(m, 0.01f);
    furthest = std::max(furthest, Magnitude(p.value - Vector3{5, 5, 5}));
  }
  // The lower bound shows that the value really moved and the upper one that it never went further
  // than the strength, with a little room for rounding. The 60 steps run past the end, so the
  // value must be back at its start.
  EXPECT_GT(furthest, 0.3f);
  EXPECT_LE(furthest, 1.0001f);
  ExpectNear(p.value, {5, 5, 5});
}

TEST(Shake, SeedRepeatsAndStrengthPerAxisAndSnapping) {
  // Each call has its own manager, seeded before the shake is created, so a result depends on the
  // arguments alone. The offsets are returned as a copy, which the caller can keep after the
  // manager is gone.
  auto offsetsFor = [](uint32_t seed, Vector3 strength, float randomness, bool snapping) {
    TweenManager m;
    m.SetRandomSeed(seed);
    Vec p;
    p.value = {0.4f, 0.4f, 0.4f};
    ShakeTweener* s = m.Shake(p.get(), p.set(), 1, strength, 10, randomness, false, snapping);
    // Stops in the middle of the shake, as snapping must show while the value moves. The start of
    // 0.4 is not a whole number, so an unsnapped value would be noticed.
    Step(m, 0.33f);
    if (snapping) {
      EXPECT_EQ(p.value.x, std::round(p.value.x));
      EXPECT_EQ(p.value.y, std::round(p.value.y));
    }
    return s->offsets();
  };
  const auto a = offsetsFor(7, {1, 1, 1}, 90, false), b = offsetsFor(7, {1, 1, 1}, 90, false),
             c = offsetsFor(8, {1, 1, 1}, 90, false);
  ASSERT_EQ(a.size(), 11u);
  for (size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i]);
  EXPECT_GT(Magnitude(a[3] - c[3]), 1e-3f);
  // Without fading every offset has the full strength.
  for (size_t i = 1; i + 1 < a.size(); ++i) EXPECT_NEAR(Magnitude(a[i]), 1.f, 1e-4f);

  for (const Vector3& o : offsetsFor(3, {0, 2, 0}, 90, false)) {
    EXPECT_EQ(o.x, 0.f);
    EXPECT_EQ(o.z, 0.f);
  }
  // No randomness: each offset points straight back.
  const auto straight = offsetsFor(5, {1, 1, 1}, 0, false);
  // Starts at 2 and stops before the last entry because the first and last offsets are zero and
  // have no direction. For vectors of length 1 a dot product of -1 means exactly opposite.
  for (size_t i = 2; i + 1 < straight.size(); ++i) EXPECT_NEAR(Dot(straight[i], straight[i - 1]), -1.f, 1e-4f);
  // Called for the whole-number checks inside the helper; the offsets it returns are not needed.
  offsetsFor(9, {3, 3, 3}, 90, true);
}

TEST(Path, LinearPathMovesAtConstantSpeedAndReportsWaypoints) {
  TweenManager m;
  Vec p;
  std::vector<int> reached;
  auto* t = m.ToPath(p.get(), p.set(), {{10, 0, 0}, {10, 10, 0}}, 2);
  t->SetEase(Ease::Linear).OnWaypointChange([&](int i) { reached.push_back(i); });
  EXPECT_EQ(t->pathType(), PathType::Linear);
  EXPECT_EQ(t->pathMode(), PathMode::Full3D);
  EXPECT_EQ(t->resolution(), 10);
  // The two legs are 10 long each, so 20 units in 2 s make 10 per second: 5 along the first leg
  // after 0.5 s, and 15 after 1.5 s, which is 5 up the second.
  Step(m, 0.5f);
  ExpectNear(p.value, {5, 0, 0});
  Step(m, 1.f);
  ExpectNear(p.value, {10, 5, 0});
  Step(m, 0.5f);
  ExpectNear(p.value, {10, 10, 0});
  // Index 0 is the starting point, so the two given waypoints are reported as 1 and 2.
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
}

TEST(Path, CatmullRomPassesThroughEveryWaypoint) {
  TweenManager m;
  Vec p;
  p.value = {0, 0, 0};
  const std::vector<Vector3> points{{4, 4, 0}, {8, 0, 0}, {12, 4, 2}};
  auto* t = m.ToPath(p.get(), p.set(), points, 1, PathType::CatmullRom, PathMode::Ignore, 20);
  Step(m, 0.001f);
  // The starting position is put before the three given points.
  ASSERT_EQ(t->waypoints().size(), 4u);
  EXPECT_GT(t->length(), 3 * std::sqrt(32.f));  // a curve is longer than its chords
  // Sweep the path: every waypoint is met, and a mid-segment point leaves the straight line.
  for (const Vector3& w : points) {
    float closest = 1e9f;
    // The chords add up to about 17 units, so 2001 samples lie on average about 0.01 apart, which
    // a limit of 0.02 allows for.
    for (int i = 0; i <= 2000; ++i) closest = std::min(closest, Magnitude(t->PointAt(i / 2000.f) - w));
    EXPECT_LT(closest, 0.02f);
  }
  ExpectNear(t->PointAt(1), points.back());
  ExpectNear(t->PointAt(0), {});

  // A relative, speed-based path: points are offsets, the duration a speed.
  Vec q;
  q.value = {1, 1, 1};
  // Added to the start at (1, 1, 1), the offsets give (1, 4, 1) and (5, 4, 1). The legs of 3 and 4
  // make 7 units, which at a speed of 7 last 1 s.
  auto* r = m.ToPath(q.get(), q.set(), {{0, 3, 0}, {4, 3, 0}}, 7);
  r->SetEase(Ease::Linear).SetRelative().SetSpeedBased();
  Step(m, 0.5f);
  EXPECT_FLOAT_EQ(r->Duration(), 1.f);
  ExpectNear(q.value, {1.5f, 4, 1});  // 3.5 of 7 units: just past the first corner
  Step(m, 0.5f);
  ExpectNear(q.value, {5, 4, 1});
}

float AngleBetween(Quaternion a, Quaternion b) { return Angle(a, b); }

TEST(Rotation, TheFourRotateModes) {
  TweenManager m;
  Quaternion q;
  auto get = [&] { return q; };
  auto set = [&](Quaternion v) { q = v; };

  // Fast takes the short way: to 270 about y is a quarter turn back.
  m.ToRotation(get, set, {0, 270, 0}, 1)->SetEase(Ease::Linear);
  // Halfway through a turn of -90 degrees is -45, which reads as 315. The long way round would
  // show 135 here.
  Step(m, 0.5f);
  EXPECT_NEAR(EulerAngles(q).y, 315.f, 1e-2f);
  Step(m, 0.5f);
  EXPECT_NEAR(AngleBetween(q, Euler({0, 270, 0})), 0.f, 1e-2f);

  // FastBeyond360 turns through every degree.
  q = Quaternion{};
  m.ToRotation(get, set, {0, 720, 0}, 1, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
  // A quarter of 720 degrees is 180. As 720 is the same orientation as 0, a tween taking the short
  // way would not move at all, which is why the path is checked and not just the end.
  Step(m, 0.25f);
  EXPECT_NEAR(AngleBetween(q, Euler({0, 180, 0})), 0.f, 1e-2f);
  Step(m, 0.75f);
  EXPECT_NEAR(AngleBetween(q, Quaternion{}), 0.f, 1e-2f);

  // The additive modes turn about the world's or the object's own axes.
  const Quaternion start = Euler({90, 0, 0});
  const Vector3 forward{0, 0, 1};
  q = start;
  m.ToRotation(get, set, {0, 0, 90}, 1, RotateMode::LocalAxisAdd);
  Step(m, 1);
  // The added turn multiplies from the right here and from the left for the world's axes. Forward
  // is the object's own z axis, so the local turn about z leaves it where the start put it, while
  // the world turn swings it away.
  ExpectNear(q * forward, (start * Euler({0, 0, 90})) * forward);
  q = start;
  m.ToRotation(get, set, {0, 0, 90}, 1, RotateMode::WorldAxisAdd);
  Step(m, 1);
  ExpectNear(q * forward, (Euler({0, 0, 90}) * start) * forward);
  // Makes sure the two orders give clearly different results; otherwise a mode that mixed them up
  // would pass both checks above.
  EXPECT_GT(Magnitude((start * Euler({0, 0, 90})) * forward - (Euler({0, 0, 90}) * start) * forward), 0.5f);
}

TEST(Rotation, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {89, 10, 0}, {300, 120, 45}};
  for (const Vector3& e : cases) {
    // Compares the rotations and not the angles, since different angles can describe the same
    // orientation, such as 350 and -10 degrees.
    const Vector3 back = EulerAngles(Euler(e));
    EXPECT_NEAR(AngleBetween(Euler(back), Euler(e)), 0.f, 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  // Y turns x toward -z, as the engine's left-handed axes do.
  ExpectNear(Euler({0, 90, 0}) * Vector3{0, 0, 1}, {1, 0, 0});
}

}  // namespace
}  // namespace tween
