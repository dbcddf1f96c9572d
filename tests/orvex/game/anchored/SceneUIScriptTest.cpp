// SceneUI and SceneUIManager as scripts drive them: Set with a transform, a node or nil, and the
// manager's list operations.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "orvex/game/anchored/SceneUI.h"
#include "orvex/game/anchored/bind_anchored.h"
#include "script/Script.h"
#include "script/engine/EngineClasses.h"
#include "tests/support/LuaState.h"

namespace {

// C++ builds the scene, the Lua chunk finds its nodes by name and drives them, and C++ then checks
// the state the script left behind.
TEST(SceneUIScript, ScriptsSetTargetsAndDriveTheManager) {
  engine::Player::Reset();
  engine::Screen::SetResolution(800, 600);
  auto camera = engine::Node::Create("Main Camera");
  // Placement goes through the main camera; without one the elements would keep their positions
  // and the chunk's check that b was lifted would have nothing to measure.
  camera->set_tag(engine::Camera::kMainCameraTag);
  camera->AddComponent<engine::Camera>();
  auto canvas = engine::Node::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>()->set_sizeDelta(engine::Vector2(800, 600));
  canvas->AddComponent<SceneUIManager>();
  auto unit = engine::Node::Create("Unit");
  // Straight ahead of the camera, so with no offset it projects to the centre of the view.
  unit->transform()->set_position(engine::Vector3(0, 0, 10));
  for (const char* name : {"PlateA", "PlateB"}) {
    auto n = engine::Node::Create(name);
    n->AddComponent<engine::RectTransform>();
    n->AddComponent<SceneUI>();
  }

  test_support::LuaState server;
  server.Register(script::EngineCoreClasses());
  server.Register(script::EngineUIClasses());
  // The chunk passes SceneUI and SceneUIManager to GetComponent by name, so both must be
  // registered before it runs.
  server.Register({"anchored", {&Orvex::BindSceneUI, &Orvex::BindSceneUIManager}});
  server.Register(script::ExtensionSteps());
  const char* chunk = R"lua(
    local manager = Engine.Node.FindNode("Canvas"):GetComponent(SceneUIManager)
    local unit = Engine.Node.FindNode("Unit")
    local a = Engine.Node.FindNode("PlateA"):GetComponent(SceneUI)
    local b = Engine.Node.FindNode("PlateB"):GetComponent(SceneUI)
    a:Set(unit, 0, 0, 0, 2)            -- a node is taken as its transform
    b:Set(unit.transform, 0, 1, 0, 1)  -- a transform as itself
    manager:AddUI(a)
    manager:AddUI(b)
    local x, y = a.transform:GetAnchoredPosition()
    assert(x == 0 and y == 0, "the centre of the view is (0, 0), got " .. x .. ", " .. y)
    local _, by = b.transform:GetAnchoredPosition()
    assert(by > 0, "the offset lifts b")
    manager:RemoveUI(b)
    manager:AddUI(b)
    b:Set(nil, 0, 0, 0, 1)             -- nil: an absent target
    local ok, err = pcall(manager.AddUI, manager, nil)
    assert(not ok and tostring(err):find("(Parameter 'ui')", 1, true), tostring(err))
    return true
  )lua";
  ASSERT_TRUE(server.ChunkReturnsTrue(chunk));

  auto* manager = canvas->GetComponent<SceneUIManager>();
  auto* b = engine::Node::FindNode("PlateB")->GetComponent<SceneUI>();
  // An element added twice is listed twice, so a RemoveUI that did nothing would give 3 here.
  EXPECT_EQ(manager->count(), 2);
  EXPECT_EQ(b->target.get(), nullptr);
  // Set replaces the offset along with the target: the earlier (0, 1, 0) is gone.
  EXPECT_EQ(b->offset, engine::Vector3(0, 0, 0));
  // The children are sorted during the frame, so a step must come first. PlateB was added last,
  // and only the sort can put PlateA at the end.
  engine::Player::Step(1.0f / 60);
  // Priority 2 (PlateA) on top of priority 1.
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1)->name(), "PlateA");
  engine::Player::Reset();
}

}  // namespace
