/*
 * Runs the tween shortcuts for cameras, audio sources and trails on real components of a node.
 * Each shortcut registers a tween with the shared TweenManager, and stepping the engine's player
 * moves it forward, after which the tests read the component's own properties. Manager and player
 * are global, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "tween/lib/MediaTweens.h"

namespace tween {
namespace {

class MediaTweens : public ::testing::Test {
 protected:
  void SetUp() override {
    TweenManager::Instance().Clear();
    engine::Player::Reset();
    node = engine::Node::Create("media");
  }
  void TearDown() override {
    // The node is a fixture member and still exists here, so the tweens are dropped before the
    // component they write to.
    TweenManager::Instance().Clear();
    engine::Player::Reset();
  }
  std::shared_ptr<engine::Node> node;
};

TEST_F(MediaTweens, CameraPropertiesAndColour) {
  auto* cam = node->AddComponent<engine::Camera>();
  cam->set_fieldOfView(60);
  cam->set_backgroundColor({0, 0, 0, 1});
  DOFieldOfView(cam, 30, 1)->SetEase(Ease::Linear);
  DOOrthoSize(cam, 10, 1)->SetEase(Ease::Linear);
  // This tween and the next two keep the default ease, so their values are checked only at the
  // end, where the curve no longer matters.
  DONearClipPlane(cam, 1, 1);
  DOFarClipPlane(cam, 500, 1);
  DOAspect(cam, 2, 1);
  DOColor(cam, Color(1, 0.5f, 0, 1), 1)->SetEase(Ease::Linear);
  // The shortcuts use the component's address as the tween target, so a lookup by that pointer
  // finds them.
  EXPECT_TRUE(TweenManager::Instance().IsTweening(static_cast<const void*>(cam)));
  // Half of the one second: 60 towards 30 gives 45, and green from 0 towards 0.5 gives 0.25.
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_NEAR(cam->fieldOfView(), 45.f, 1e-3f);
  EXPECT_NEAR(cam->backgroundColor().g, 0.25f, 1e-4f);
  engine::Player::StepFrames(5, 0.1f);
  // The last update lands on the exact end values, so no tolerance is needed.
  EXPECT_EQ(cam->orthographicSize(), 10.f);
  EXPECT_EQ(cam->nearClipPlane(), 1.f);
  EXPECT_EQ(cam->farClipPlane(), 500.f);
  EXPECT_EQ(cam->aspect(), 2.f);
  EXPECT_EQ(cam->backgroundColor(), Color(1, 0.5f, 0, 1));
}

TEST_F(MediaTweens, CameraShakesDefaultToStrengthThreeAndNinety) {
  auto* cam = node->AddComponent<engine::Camera>();
  node->transform()->set_localPosition({0, 5, -10});
  ShakeTweener* p = DOShakePosition(cam, 0.5f);
  EXPECT_EQ(p->strength(), (Vector3{3, 3, 3}));
  EXPECT_EQ(p->vibrato(), 10);
  EXPECT_EQ(p->randomness(), 90.f);
  EXPECT_TRUE(p->fadeOut());
  EXPECT_EQ(DOShakeRotation(cam, 0.5f)->strength(), (Vector3{90, 90, 90}));
  float furthest = 0;
  // 40 frames of 1/60 s are about 0.67 s, past the 0.5 s shake, so the loop also covers the return
  // to the start.
  for (int i = 0; i < 40; ++i) {
    engine::Player::Step(1.f / 60.f);
    furthest = std::max(furthest, (node->transform()->localPosition() - Vector3{0, 5, -10}).magnitude());
  }
  EXPECT_GT(furthest, 1.f);  // more than a node's default shake could reach
  EXPECT_LE(furthest, 3.0001f);
  EXPECT_EQ(node->transform()->localPosition(), (Vector3{0, 5, -10}));
}

TEST_F(MediaTweens, AudioAndTrail) {
  auto* audio = node->AddComponent<engine::AudioSource>();
  auto* trail = node->AddComponent<engine::TrailRenderer>();
  audio->set_volume(1);
  trail->set_time(2);
  DOFade(audio, 0, 1)->SetEase(Ease::Linear);
  DOPitch(audio, 2, 1)->SetEase(Ease::Linear);
  DOTime(trail, 0.5f, 1)->SetEase(Ease::Linear);
  // Halfway, volume goes from 1 to 0.5, pitch from its initial 1 to 1.5, and trail time from 2 to
  // 1.25.
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_NEAR(audio->volume(), 0.5f, 1e-4f);
  EXPECT_NEAR(audio->pitch(), 1.5f, 1e-4f);
  EXPECT_NEAR(trail->time(), 1.25f, 1e-4f);
  engine::Player::StepFrames(5, 0.1f);
  EXPECT_EQ(audio->volume(), 0.f);
  EXPECT_EQ(trail->time(), 0.5f);
  // A null target yields a null tween, so setters can't be chained on the result without a check.
  EXPECT_EQ(DOFade(nullptr, 1, 1), nullptr);
}

}  // namespace
}  // namespace tween
