/*
 * Moves, scales, rotates and shakes one node through the engine's frame loop and checks where its
 * transform ends up. A test starts tweens on the fixture's node, steps the player and reads the
 * transform back, so the manager is driven by the player and not called directly. The manager, the
 * player and the time scale are shared by the whole process, which is why the fixture resets them
 * before and after each test.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "tween/lib/TransformTweens.h"

namespace tween {
namespace {

class TransformTweens : public ::testing::Test {
 protected:
  void SetUp() override {
    TweenManager::Instance().Clear();
    // A fixed seed repeats the manager's random numbers from run to run, so checks on random
    // motion give the same result each time.
    TweenManager::Instance().SetRandomSeed(11);
    engine::Player::Reset();
    engine::Time::set_timeScale(1);
    node = engine::Node::Create("mover");
  }
  void TearDown() override {
    // Tweens are dropped while the fixture still holds its node, which is released only after
    // TearDown unless the test has let go of it earlier.
    TweenManager::Instance().Clear();
    engine::Time::set_timeScale(1);
    engine::Player::Reset();
  }
  engine::Transform* tr() { return node->transform(); }
  std::shared_ptr<engine::Node> node;
};

TEST_F(TransformTweens, TheFrameLoopDrivesMovesOnTheGameClock) {
  DOMove(tr(), {10, 0, 0}, 1)->SetEase(Ease::Linear);
  EXPECT_TRUE(TweenManager::Instance().IsTweening(static_cast<const void*>(tr())));
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_NEAR(tr()->position().x, 5.f, 1e-4f);
  engine::Time::set_timeScale(0);  // a paused game holds game-clock tweens...
  auto* independent = DOLocalMoveY(tr(), 4, 1);
  independent->SetEase(Ease::Linear).SetUpdate(true);  // ...but not independent ones
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_NEAR(tr()->position().x, 5.f, 1e-4f);
  EXPECT_NEAR(tr()->localPosition().y, 2.f, 1e-4f);
  engine::Time::set_timeScale(1);
  // By the last of these frames the move has had 1 s of game time, and the y move 0.5 s during the
  // pause plus 0.5 s now, so both end together.
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_EQ(tr()->position(), (Vector3{10, 4, 0}));
  EXPECT_FALSE(TweenManager::Instance().IsTweening(static_cast<const void*>(tr())));
}

TEST_F(TransformTweens, AxisMovesKeepTheOtherAxesAndSnap) {
  tr()->set_localPosition({1, 2, 3});
  DOLocalMoveX(tr(), 8.6f, 1, true)->SetEase(Ease::Linear);
  // At 0.3 s the plain x would be 1 + 0.3 * 7.6 = 3.28, so a whole number here shows that snapping
  // applies during the move and not just at its end.
  engine::Player::StepFrames(3, 0.1f);
  const Vector3 p = tr()->localPosition();
  EXPECT_EQ(p.x, std::round(p.x));
  EXPECT_EQ(p.y, 2.f);
  EXPECT_EQ(p.z, 3.f);
  engine::Player::StepFrames(7, 0.1f);
  EXPECT_EQ(tr()->localPosition().x, 9.f);
}

TEST_F(TransformTweens, ScaleAndRotate) {
  DOScale(tr(), 3, 1)->SetEase(Ease::Linear);
  DORotate(tr(), {0, 90, 0}, 1)->SetEase(Ease::Linear);
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_NEAR(tr()->localScale().y, 2.f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(tr()->rotation(), Quaternion::identity()), 45.f, 1e-2f);
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_EQ(tr()->localScale(), (Vector3{3, 3, 3}));
  EXPECT_NEAR(Quaternion::Angle(tr()->rotation(), Quaternion::Euler(0, 90, 0)), 0.f, 1e-2f);
}

TEST_F(TransformTweens, ShakeDefaultsStayWithinStrengthAndReturn) {
  tr()->set_localPosition({2, 2, 2});
  ShakeTweener* s = DOShakePosition(tr(), 0.5f);
  EXPECT_EQ(s->strength(), (Vector3{1, 1, 1}));
  EXPECT_EQ(s->vibrato(), 10);
  EXPECT_EQ(s->randomness(), 90.f);
  EXPECT_TRUE(s->fadeOut());
  EXPECT_FALSE(s->snapping());
  EXPECT_EQ(DOShakeRotation(tr(), 0.5f)->strength(), (Vector3{90, 90, 90}));
  float furthest = 0;
  // 40 frames of 1/60 s last about 0.67 s, longer than the 0.5 s shake, so the loop also covers
  // the return to rest.
  for (int i = 0; i < 40; ++i) {
    engine::Player::Step(1.f / 60.f);
    furthest = std::max(furthest, (tr()->localPosition() - Vector3{2, 2, 2}).magnitude());
  }
  EXPECT_GT(furthest, 0.2f);
  EXPECT_LE(furthest, 1.0001f);
  EXPECT_EQ(tr()->localPosition(), (Vector3{2, 2, 2}));
}

TEST_F(TransformTweens, PathsThroughGivenPointsInWorldAndLocalSpace) {
  auto parent = engine::Node::Create("parent");
  parent->transform()->set_position({100, 0, 0});
  node->transform()->SetParent(parent->transform(), false);
  // The two legs are 10 units long each, so at an even speed over 2 s the first point is reached
  // after exactly 1 s.
  DOLocalPath(tr(), {{0, 10, 0}, {10, 10, 0}}, 2)->SetEase(Ease::Linear);
  engine::Player::StepFrames(10, 0.1f);
  EXPECT_EQ(tr()->localPosition(), (Vector3{0, 10, 0}));
  engine::Player::StepFrames(10, 0.1f);
  EXPECT_EQ(tr()->localPosition(), (Vector3{10, 10, 0}));
  // The node now stands at world (110, 10, 0). Read as a local path, the same point would end at
  // world (100, 0, 0).
  DOPath(tr(), {{0, 0, 0}}, 1)->SetEase(Ease::Linear);
  engine::Player::StepFrames(10, 0.1f);
  EXPECT_EQ(tr()->position(), (Vector3{0, 0, 0}));
}

TEST_F(TransformTweens, ADestroyedNodeKillsItsTweensOnce) {
  int kills = 0;
  DOMove(tr(), {10, 0, 0}, 1)->OnKill([&] { ++kills; });
  Sequence* s = TweenManager::Instance().CreateSequence();
  s->Append(DOScale(tr(), 2, 1));
  engine::Player::StepFrames(2, 0.1f);
  // tr() can't be called after this pair of lines, since it goes through node.
  engine::Object::DestroyImmediate(node.get());
  node.reset();  // the transform is freed now; nothing may touch it again
  engine::Player::StepFrames(3, 0.1f);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(TweenManager::Instance().TotalActiveTweens(), 1);  // the sequence plays on, harmlessly
  // The sequence has played 0.5 s of its 1 s, so ten more frames carry it past its end.
  engine::Player::StepFrames(10, 0.1f);
  EXPECT_EQ(TweenManager::Instance().TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace tween
