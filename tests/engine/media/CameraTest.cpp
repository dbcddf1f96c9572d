// Camera projections for a table of points and cameras, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "tests/support/AllocationCount.h"

namespace {

using namespace engine;

// Player and Screen hold static state shared by the tests, so both are set before each one. The
// expected pixels assume 1280 x 720, and the last test changes the resolution, which SetUp puts
// back.
class Cameras : public ::testing::Test {
 protected:
  void SetUp() override {
    Player::Reset();
    Screen::SetResolution(1280, 720);
  }
  void TearDown() override { Player::Reset(); }
};

// The local node handle ends with this function, so the returned pointer relies on the engine
// keeping the node. Don't use it after the next Player::Reset.
Camera* MakeCamera(const char* name, Vector3 pos, Vector3 euler, const char* tag = "MainCamera") {
  auto node = Node::Create(name);
  node->set_tag(tag);
  node->transform()->set_position(pos);
  node->transform()->set_eulerAngles(euler);
  return node->AddComponent<Camera>();
}

TEST_F(Cameras, WorldToScreenForATableOfPoints) {
  const float t30 = 0.57735027f;  // tan(30 degrees): the half field of view
  const float aspect = 1280.0f / 720.0f;
  struct Case {
    const char* what;
    bool ortho;
    Rect rect;
    Vector3 camPos, camEuler, point, screen;
  };
  // Expected values are pixels in x and y and distance along the view in z. At distance 10 the
  // half height is 10 * t30 = 5.77, which lands on y = 720. At distance 20 it doubles, so the same
  // height reaches only half way: 360 + 180 = 540.
  const Case cases[] = {
      {"centre", false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {640, 360, 10}},
      {"top edge", false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {0, 10 * t30, 0}, {640, 720, 10}},
      {"right edge", false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {10 * t30 * aspect, 0, 0}, {1280, 360, 10}},
      {"twice as far, half way up", false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {0, 10 * t30, 10}, {640, 540, 20}},
      // Behind the camera the divide flips the point: the top edge lands on the bottom one.
      {"behind", false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {0, 10 * t30, -20}, {640, 0, -10}},
      {"turned to +x", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {640, 360, 10}},
      {"turned, right edge", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 90, 0}, {10, 0, -10 * t30 * aspect}, {1280, 360, 10}},
      {"ortho top", true, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {0, 5, 3}, {640, 720, 13}},
      {"ortho corner", true, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {-5 * aspect, -5, 0}, {0, 0, 10}},
      {"right half viewport", false, {0.5f, 0, 0.5f, 1}, {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {960, 360, 10}},
      {"right half, its top edge", false, {0.5f, 0, 0.5f, 1}, {0, 0, -10}, {0, 0, 0}, {0, 10 * t30, 0}, {960, 720, 10}},
  };
  for (auto& c : cases) {
    // Each case starts without the previous camera and with default camera settings.
    Player::Reset();
    Camera* cam = MakeCamera("Cam", c.camPos, c.camEuler);
    cam->set_orthographic(c.ortho);
    cam->set_rect(c.rect);
    Vector3 s = cam->WorldToScreenPoint(c.point);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.what;
    EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.what;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.what;
    // Viewport coordinates are the same point across the camera's own rect.
    Vector3 v = cam->WorldToViewportPoint(c.point);
    // For the right half viewport, x starts at 640 and is 640 wide, so a viewport x of 0.5 gives
    // 640 + 320 = 960.
    Rect px = cam->pixelRect();
    EXPECT_NEAR(px.x + v.x * px.width, s.x, 0.01f) << c.what;
    // The round trip is checked only for points in front of the camera; the "behind" case has
    // depth -10.
    if (c.screen.z > 0) {
      // The depth in s.z is what lets a pixel be turned back into a single world point.
      Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR((back - c.point).magnitude(), 0.0f, 1e-3f) << c.what;
    }
  }
}

TEST_F(Cameras, RayThroughTheScreenCentreRunsAlongTheView) {
  Camera* cam = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
  Ray r = cam->ScreenPointToRay({640, 360, 0});
  // Perspective rays start on the near plane, not at the camera's position.
  EXPECT_NEAR(r.origin.z, -10 + cam->nearClipPlane(), 1e-4f);
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
  Ray top = cam->ScreenPointToRay({640, 720, 0});
  // The ratio is compared because it doesn't depend on the direction's length; at the top edge it
  // is the tangent of the half field of view.
  EXPECT_NEAR(top.direction.y / top.direction.z, 0.57735027f, 1e-4f);
  // Orthographic rays run parallel, so the pixel moves the origin instead of the direction. The
  // top edge is 5 units up, the default half height.
  cam->set_orthographic(true);
  Ray o = cam->ScreenPointToRay({1280, 720, 0});
  EXPECT_NEAR(o.origin.y, 5.0f, 1e-4f);
  EXPECT_NEAR(o.direction.z, 1.0f, 1e-5f);
}

TEST_F(Cameras, MainIsTheFirstEnabledActiveTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera("Other", {}, {}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First", {}, {});
  Camera* second = MakeCamera("Second", {}, {});
  EXPECT_EQ(Camera::main(), first);
  first->set_enabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->node()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabling it again is enough to make it main, ahead of the cameras made later.
  first->set_enabled(true);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCamerasCount(), 2);  // untagged and first
  (void)untagged;
  // The render phase counts frames for every enabled camera.
  Player::set_renderEnabled(true);
  Player::Step(0.016f);
  EXPECT_EQ(first->renderCount(), 1);
  EXPECT_EQ(second->renderCount(), 0);
  // Aspect follows the screen until it is set.
  EXPECT_FLOAT_EQ(first->aspect(), 1280.0f / 720.0f);
  first->set_aspect(2);
  EXPECT_FLOAT_EQ(first->aspect(), 2.0f);
  first->ResetAspect();
  // The resolution changes after ResetAspect, so a result of 800 / 800 = 1 shows that the aspect
  // is read from the screen again, not stored at the reset.
  Screen::SetResolution(800, 800);
  EXPECT_FLOAT_EQ(first->aspect(), 1.0f);
}

// The cameras of a render phase are the ones enabled when it starts: a post-render handler that
// turns one on or off changes the next frame, and the phase keeps its camera list's storage.
TEST_F(Cameras, RenderPhaseRendersTheCamerasEnabledWhenItStarts) {
  Camera* first = MakeCamera("First", {}, {});
  Camera* second = MakeCamera("Second", {}, {}, "Untagged");
  Camera* late = MakeCamera("Late", {}, {}, "Untagged");
  late->set_enabled(false);
  auto token = Camera::onPostRender.Add([&](Camera& c) {
    if (&c != first) return;
    second->set_enabled(!second->enabled());
    late->set_enabled(true);
  });
  Player::set_renderEnabled(true);
  struct Frame {
    int first, second, late;
  };
  const Frame expected[] = {{1, 1, 0}, {2, 1, 1}, {3, 2, 2}};
  for (const Frame& f : expected) {
    Player::Step(0.016f);
    EXPECT_EQ(first->renderCount(), f.first);
    EXPECT_EQ(second->renderCount(), f.second);
    EXPECT_EQ(late->renderCount(), f.late);
  }
  Camera::onPostRender.Remove(token);
}

// A game's frames render its cameras every frame: once the first frame has run, rendering them
// allocates nothing, and a camera disabled from a render handler is still counted that frame.
TEST_F(Cameras, RenderingFramesAllocateNothing) {
  if (!test_support::kCountsAllocations)
    GTEST_SKIP() << "allocations are counted through the address sanitizer's hooks; this build has none";
  ASSERT_GE(test_support::AllocationsDuring([] { delete new int(1); }), 1) << "the count sees nothing";
  Camera* first = MakeCamera("First", {}, {});
  Camera* second = MakeCamera("Second", {}, {}, "Untagged");
  Player::set_renderEnabled(true);
  Player::Step(0.016f);
  EXPECT_EQ(test_support::AllocationsDuring([] {
              for (int i = 0; i < 100; ++i) Player::Step(0.016f);
            }),
            0)
      << "allocations over 100 frames";
  EXPECT_EQ(first->renderCount(), 101);
  EXPECT_EQ(second->renderCount(), 101);
  auto subscription = Camera::onPostRender.Add([&](Camera& c) {
    if (&c == first) second->set_enabled(false);
  });
  Player::Step(0.016f);
  EXPECT_EQ(second->renderCount(), 102);
  Player::Step(0.016f);
  EXPECT_EQ(second->renderCount(), 102);
  Camera::onPostRender.Remove(subscription);
}

}  // namespace
