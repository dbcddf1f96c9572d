/*
 * Checks the math types against values worked out by hand, which also pin the conventions callers
 * depend on: half-to-even rounding, left-handed axes, the Euler order and clip depth from -1 to 1.
 * Results that should be exact use plain equality, while rotations and matrices allow a small
 * error. The tests are independent of each other, and only the last one touches shared state, by
 * reseeding the global generator.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// The tolerance is absolute, per component. The default suits values near 1; callers pass a wider
// one for degrees and longer calculations.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Mathf, RoundHalfToEvenAndSaturation) {
  // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding away
  // from zero would give 1, 2 and 3.
  struct Case {
    float in;
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {7.0f, 7}};
  for (auto c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
  }
  // 3e9 is beyond the int range, where a plain C++ cast is undefined, so the result must stick at
  // the limit. NaN has no nearest integer and is pinned to 0.
  EXPECT_EQ(Mathf::RoundToInt(3e9f), 2147483647);
  EXPECT_EQ(Mathf::RoundToInt(-3e9f), -2147483647 - 1);
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(Mathf, SignRemainderAndClamps) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so it counts as positive.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::Remainder(-3.0f, 2.0f), -1.0f);  // sign of the dividend
  EXPECT_EQ(Mathf::Remainder(3.0f, -2.0f), 1.0f);
  // Unlike Remainder, Repeat wraps into the range from 0 up to the length: -1 + 360 = 359.
  EXPECT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  // The short way round crosses 0: 10 - 350 = -340, and adding 360 gives 20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
  EXPECT_EQ(Mathf::Rad2Deg, 57.295776f);
  EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
  // 40 is 8 away from 32 but 24 away from 64.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(40), 32);
}

TEST(Vector, EqualityIsToleranceBased) {
  // The difference is about 1e-6, so its square, about 1e-12, stays below the 1e-10 limit.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));  // squared difference 1e-8
  EXPECT_TRUE(Vector2(0, 0) == Vector2(0.000009f, 0));       // 8.1e-11 < 1e-10
  EXPECT_FALSE(Vector2(0, 0) == Vector2(0.000011f, 0));      // 1.21e-10
  EXPECT_TRUE(Vector4(1, 1, 1, 1) != Vector4(1, 1, 1, 1.1f));
}

TEST(Vector, ArithmeticLerpAndDistance) {
  Vector3 a(1, 2, 3), b(4, 6, 3);
  // The offset is (3, 4, 0), whose length is 5; going twice along it from a gives the (7, 10, 3)
  // below.
  EXPECT_FLOAT_EQ(Vector3::Distance(a, b), 5.0f);
  EXPECT_TRUE(Vector3::Lerp(a, b, 2.0f) == b);  // factor clamped
  EXPECT_TRUE(Vector3::LerpUnclamped(a, b, 2.0f) == Vector3(7, 10, 3));
  EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 4 + 12 + 9);
  EXPECT_TRUE((Vector3(3, 0, 4).normalized()) == Vector3(0.6f, 0, 0.8f));
  // Too short to have a usable direction, so the result is zero and not a unit vector.
  EXPECT_TRUE(Vector3(1e-7f, 0, 0).normalized() == Vector3::zero());
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // (90, 30, 0): X 90 turns forward down, then Y 30 has no effect on straight down.
  Quaternion q = Quaternion::Euler(90, 30, 0);
  ExpectNear(q * Vector3(0, 0, 1), Vector3(0, -1, 0));
  // Up: X 90 turns it to forward, then Y 30 swings it towards +x.
  ExpectNear(q * Vector3(0, 1, 0), Vector3(0.5f, 0, 0.8660254f));
  // Right: unaffected by X, Y 30 swings it away from +x towards -z.
  ExpectNear(q * Vector3(1, 0, 0), Vector3(0.8660254f, 0, -0.5f));
  // Order: Euler(x, y, z) == Y * X * Z.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                        Quaternion::AngleAxis(70, Vector3::forward());
  EXPECT_TRUE(Quaternion::Euler(20, 40, 70) == composed);
  // Left-handed: a positive turn about y takes forward to right.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerReadBackIsInZeroTo360) {
  // Negative and oversized angles wrap, so -10 reads as 350 and 370 as 10. A rotation has several
  // Euler forms, and (180, 0, 0) comes back as (0, 180, 180).
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{90, 30, 0}, {90, 30, 0}},   {{-10, 0, 0}, {350, 0, 0}},   {{10, -20, -30}, {10, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},    {{45, 45, 45}, {45, 45, 45}}, {{0, 0, 0}, {0, 0, 0}},
      {{180, 0, 0}, {0, 180, 180}}, {{-90, 0, 0}, {270, 0, 0}},
  };
  for (auto& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_GE(e.x, 0.0f);
    EXPECT_LT(e.x, 360.0f);
    EXPECT_GE(e.y, 0.0f);
    EXPECT_LT(e.y, 360.0f);
    EXPECT_GE(e.z, 0.0f);
    EXPECT_LT(e.z, 360.0f);
    ExpectNear(e, c.out, 2e-3f);
    // Compares rotations and not angles, so it also holds where the angles read back differ from
    // those put in.
    EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(c.in));
  }
  // Gimbal lock keeps the rotation even though the angles split differently.
  Quaternion g = Quaternion::Euler(90, 20, 30);
  EXPECT_TRUE(Quaternion::Euler(g.eulerAngles()) == g);
}

TEST(Quaternion, InverseSlerpLookRotation) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
  Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_TRUE(half == Quaternion::Euler(0, 45, 0));
  // The direction is not of unit length, so the expected forward is its normalized form.
  Quaternion look = Quaternion::LookRotation(Vector3(1, 0, 1));
  ExpectNear(look * Vector3::forward(), Vector3(1, 0, 1).normalized());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // q and -q are the same rotation.
  EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
}

TEST(Matrix4x4, TrsInverseAndPointTransforms) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3, 2, 3). The
  // vector on the next line skips the move.
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), Vector3(3, 2, 3));
  ExpectNear(m.MultiplyVector({0, 0, 1}), Vector3(2, 0, 0));
  Matrix4x4 inv = m.inverse();
  ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4({5, -1, 2})), Vector3(5, -1, 2), 1e-4f);
  Matrix4x4 id = m * inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.m(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
  // The product of the scales, 2 * 2 * 2; rotation and translation do not change it.
  EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
  // A zero scale flattens space and cannot be undone, so the inverse is the zero matrix.
  EXPECT_TRUE(Matrix4x4::Scale({0, 1, 1}).inverse() == Matrix4x4::zero());
  ExpectNear(m.lossyScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(m.rotation() == Quaternion::Euler(0, 90, 0));
}

TEST(Matrix4x4, OrthoAndPerspective) {
  // The screen-space projection: left 0, right W, bottom W, top 0, near -50, far 50.
  const float W = 200;
  Matrix4x4 o = Matrix4x4::Ortho(0, W, W, 0, -50, 50);
  // Passing W as bottom and 0 as top flips y, so the origin lands at the top left of clip space.
  ExpectNear(o.MultiplyPoint({0, 0, 0}), Vector3(-1, 1, 0));
  ExpectNear(o.MultiplyPoint({W, W, 0}), Vector3(1, -1, 0));
  ExpectNear(o.MultiplyPoint({0, 0, -50}), Vector3(-1, 1, 1));
  Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
  // The camera looks along -z: the near plane at distance 1 maps to depth -1 and the far plane at
  // 100 to 1. With a 90 degree view the half height at distance 1 is 1, so (1, 1) hits the corner.
  ExpectNear(p.MultiplyPoint({0, 0, -1}), Vector3(0, 0, -1));
  ExpectNear(p.MultiplyPoint({0, 0, -100}), Vector3(0, 0, 1), 1e-4f);
  ExpectNear(p.MultiplyPoint({1, 1, -1}), Vector3(1, 1, -1));
}

TEST(Color, ConversionsAndArithmetic) {
  EXPECT_TRUE(Color() == Color(0, 0, 0, 0));
  EXPECT_TRUE(Color::white() * Color(0.5f, 0.25f, 1, 1) == Color(0.5f, 0.25f, 1, 1));
  // Channels outside 0 to 1 are clamped before scaling, so 1.5 gives 255 and -1 gives 0; 0.2 * 255
  // is 51.
  Color32 c = Color(1.5f, -1.0f, 0.5f, 0.2f);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 128);  // 127.5 rounds half to even
  EXPECT_EQ(c.a, 51);
  EXPECT_EQ(Color32(Color(0.5f / 255.0f * 3, 0, 0, 0)).r, 2);  // 1.5 -> 2
  Color back = Color32(255, 0, 51, 255);
  EXPECT_FLOAT_EQ(back.b, 0.2f);
}

TEST(RectAndBounds, ContainsAndGrowth) {
  Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 2}));  // maximum edge excluded
  EXPECT_TRUE(r.center() == Vector2(5, 2.5f));
  // Moves only the left edge: the right one stays at 10, so the width shrinks to 8.
  r.set_xMin(2);
  EXPECT_EQ(r.width, 8.0f);
  EXPECT_EQ(r.xMax(), 10.0f);

  Bounds box;
  box.SetMinMax({0, 0, 0}, {4, 1, 4});
  EXPECT_TRUE(box.Contains({1, 0.5f, 1}));
  EXPECT_TRUE(box.Contains({4, 1, 4}));  // faces are inside
  EXPECT_FALSE(box.Contains({4.01f, 1, 4}));

  // Start at the minimum with no size, then grow to enclose the maximum.
  Bounds grown(Vector3(-1, -2, 0), Vector3::zero());
  // The box now spans (-1, -2, 0) to (3, 2, 0), which puts its centre at (1, 0, 0).
  grown.Encapsulate({3, 2, 0});
  EXPECT_TRUE(grown.center == Vector3(1, 0, 0));
  EXPECT_TRUE(grown.size() == Vector3(4, 4, 0));
  EXPECT_TRUE(Bounds() == Bounds(Vector3::zero(), Vector3::zero()));
  EXPECT_TRUE(grown != box);
}

TEST(Random, SeedableAndInclusiveAtBothEnds) {
  RandomSource a(42), b(42), c(43);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
  EXPECT_NE(RandomSource(42).NextUInt(), c.NextUInt());

  // A fixed seed makes the sampling below repeatable, so its statistical checks give the same
  // result on each run.
  RandomSource r(7);
  // Starting at the opposite ends lets the first sample replace both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With 200000 even samples about 20 should fall within 1e-4 of each end.
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);

  for (int i = 0; i < 1000; ++i) {
    float v = r.Range(2.0f, 5.0f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 5.0f);
  }
  std::set<int> seen;
  // The integer range leaves out its upper bound, so 4 must not appear, whereas the float range
  // above may return either end. An empty range such as (5, 5) returns its lower bound.
  for (int i = 0; i < 1000; ++i) seen.insert(r.Range(0, 4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(r.Range(5, 5), 5);

  Random::InitState(99);
  float first = Random::value();
  Random::InitState(99);
  EXPECT_EQ(Random::value(), first);
}
