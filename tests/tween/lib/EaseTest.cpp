/*
 * Pins down the numbers behind the tweening curves: which integer stands for which ease, and what
 * Evaluate returns for a given time. Each test calls Evaluate directly and shares no state with
 * the others, so they can run in any order. The optional third argument changes its meaning with
 * the family: overshoot for back eases, amplitude for elastic ones and the number of flashes for
 * flash ones. The fourth is the period, which elastic and flash eases use.
 */
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

#include "tween/lib/Ease.h"

namespace tween {
namespace {

// These samples fix the numbering, so an ease inserted in the middle of the enumeration would
// shift the later ones and fail here.
TEST(Ease, NumbersStartAtOneAndEndAtThirtyFive) {
  EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
  EXPECT_EQ(static_cast<int>(Ease::CubicOut), 9);
  EXPECT_EQ(static_cast<int>(Ease::ExpoOut), 18);
  EXPECT_EQ(static_cast<int>(Ease::ElasticIn), 23);
  EXPECT_EQ(static_cast<int>(Ease::BackIn), 26);
  EXPECT_EQ(static_cast<int>(Ease::BounceIn), 29);
  EXPECT_EQ(static_cast<int>(Ease::Flash), 32);
  EXPECT_EQ(static_cast<int>(Ease::FlashInOut), 35);
  EXPECT_FALSE(IsValidEase(0));
  EXPECT_FALSE(IsValidEase(36));
  for (int e = 1; e <= 35; ++e) {
    EXPECT_TRUE(IsValidEase(e));
    // Near zero this comparison leaves practically no tolerance. The plain formula 2^(10(t-1)) of
    // ExpoIn would give about 0.000977 at t = 0, so that end has to be handled on its own.
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0.f), 0.f) << "ease " << e;
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1.f), 1.f) << "ease " << e;
  }
}

TEST(Ease, ValuesAtQuarterHalfAndThreeQuarters) {
  struct Case {
    Ease ease;
    // The expected results at t = 0.25, 0.5 and 0.75. QuadIn, for instance, is t * t: 0.0625, 0.25
    // and 0.5625.
    std::array<float, 3> values;
  };
  // Covers eases 1 to 31 with their default parameters. The flash eases, 32 to 35, have a test of
  // their own below.
  const Case cases[] = {
      {Ease::Linear, {0.250000f, 0.500000f, 0.750000f}},       {Ease::SineIn, {0.076120f, 0.292893f, 0.617317f}},
      {Ease::SineOut, {0.382683f, 0.707107f, 0.923880f}},      {Ease::SineInOut, {0.146447f, 0.500000f, 0.853553f}},
      {Ease::QuadIn, {0.062500f, 0.250000f, 0.562500f}},       {Ease::QuadOut, {0.437500f, 0.750000f, 0.937500f}},
      {Ease::QuadInOut, {0.125000f, 0.500000f, 0.875000f}},    {Ease::CubicIn, {0.015625f, 0.125000f, 0.421875f}},
      {Ease::CubicOut, {0.578125f, 0.875000f, 0.984375f}},     {Ease::CubicInOut, {0.062500f, 0.500000f, 0.937500f}},
      {Ease::QuartIn, {0.003906f, 0.062500f, 0.316406f}},      {Ease::QuartOut, {0.683594f, 0.937500f, 0.996094f}},
      {Ease::QuartInOut, {0.031250f, 0.500000f, 0.968750f}},   {Ease::QuintIn, {0.000977f, 0.031250f, 0.237305f}},
      {Ease::QuintOut, {0.762695f, 0.968750f, 0.999023f}},     {Ease::QuintInOut, {0.015625f, 0.500000f, 0.984375f}},
      {Ease::ExpoIn, {0.005524f, 0.031250f, 0.176777f}},       {Ease::ExpoOut, {0.823223f, 0.968750f, 0.994476f}},
      {Ease::ExpoInOut, {0.015625f, 0.500000f, 0.984375f}},    {Ease::CircIn, {0.031754f, 0.133975f, 0.338562f}},
      {Ease::CircOut, {0.661438f, 0.866025f, 0.968246f}},      {Ease::CircInOut, {0.066987f, 0.500000f, 0.933013f}},
      {Ease::ElasticIn, {-0.005524f, -0.052884f, -0.122379f}}, {Ease::ElasticOut, {0.700844f, 0.978366f, 1.005524f}},
      {Ease::ElasticInOut, {0.025797f, 0.500000f, 1.001858f}}, {Ease::BackIn, {-0.064137f, -0.087698f, 0.182590f}},
      {Ease::BackOut, {0.817410f, 1.087697f, 1.064137f}},      {Ease::BackInOut, {-0.099682f, 0.500000f, 1.099682f}},
      {Ease::BounceIn, {0.027344f, 0.234375f, 0.527344f}},     {Ease::BounceOut, {0.472656f, 0.765625f, 0.972656f}},
      {Ease::BounceInOut, {0.117188f, 0.500000f, 0.882812f}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      const float t = 0.25f * static_cast<float>(i + 1);
      // The tolerance is absolute because the table is rounded to six decimals and some values lie
      // close to zero or below it.
      EXPECT_NEAR(Evaluate(c.ease, t), c.values[i], 2e-5f) << "ease " << static_cast<int>(c.ease) << " t " << t;
    }
  }
}

TEST(Ease, OvershootAmplitudeAndPeriodChangeTheCurve) {
  // Overshoot 0 turns a back ease into a cubic one.
  EXPECT_NEAR(Evaluate(Ease::BackIn, 0.5f, 0.f), 0.125f, 1e-6f);
  // At the midpoint the larger overshoot of 3 gives 1.25, against about 1.0877 with the default.
  EXPECT_GT(Evaluate(Ease::BackOut, 0.5f, 3.f), Evaluate(Ease::BackOut, 0.5f));
  // A larger amplitude swings further past the end; another period moves the swing.
  auto peak = [](float amplitude) {
    float best = 0;
    // Samples the curve at 1001 evenly spaced points, so the result is the highest sample and not
    // the exact maximum. The margin of 0.1 below is there for a clear difference.
    for (int i = 0; i <= 1000; ++i) best = std::max(best, Evaluate(Ease::ElasticOut, i / 1000.f, amplitude));
    return best;
  };
  EXPECT_GT(peak(3.f), peak(1.f) + 0.1f);
  // The amplitude is 1 on both sides, so only the period can make the results differ.
  EXPECT_NE(Evaluate(Ease::ElasticOut, 0.3f, 1.f, 0.5f), Evaluate(Ease::ElasticOut, 0.3f, 1.f, 0.3f));
  // Amplitudes below 1 count as 1.
  EXPECT_FLOAT_EQ(Evaluate(Ease::ElasticIn, 0.7f, 0.2f), Evaluate(Ease::ElasticIn, 0.7f, 1.f));
}

TEST(Ease, FlashCountsFlashesAndPeriodFillsTheDips) {
  struct Case {
    Ease ease;
    float t, amount, period, value;
  };
  // An amount of n cuts the time into 2n - 1 equal strokes, alternately up and down. With 3 there
  // are five strokes of 0.2, so t = 0.3 is halfway down the second one and gives 0.5. A period p
  // lifts the dips: at t = 0.4, 0.5 gives 0.5 * 0.4 = 0.2, and -0.5 gives 0.5 * (1 - 0.4) = 0.3.
  // With one flash, the In, Out and InOut forms match the quadratic eases.
  const Case cases[] = {
      {Ease::Flash, 0.1f, 3, 0, 0.5f},      // rising to the first flash
      {Ease::Flash, 0.2f, 3, 0, 1.f},       // first flash
      {Ease::Flash, 0.3f, 3, 0, 0.5f},      // falling
      {Ease::Flash, 0.4f, 3, 0, 0.f},       // first dip
      {Ease::Flash, 0.6f, 3, 0, 1.f},       // second flash
      {Ease::Flash, 0.4f, 3, 0.5f, 0.2f},   // dips get shallower over time
      {Ease::Flash, 0.4f, 3, -0.5f, 0.3f},  // dips shallow at first
      {Ease::Flash, 0.5f, 1, 0, 0.5f},      // one flash is a straight rise
      {Ease::FlashIn, 0.5f, 1, 0, 0.25f},  {Ease::FlashOut, 0.5f, 1, 0, 0.75f}, {Ease::FlashInOut, 0.25f, 1, 0, 0.125f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.amount, c.period), c.value, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

}  // namespace
}  // namespace tween
