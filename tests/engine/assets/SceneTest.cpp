// Scene loading from the built-in scene folder: single and additive loads with their timing, the
// asynchronous load with progress and held activation, the unloaded notification, nodes that
// survive scene loads, and the refusals.
#include "Support.h"
#include "engine/assets/SceneManager.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine_assets_test {
namespace {

using namespace engine;

// Gives a test a registry of exactly the fixture scenes and a record of unload notifications. The
// registry and the event are static, so what SetUp adds is taken out again in TearDown, before
// World resets the player.
class Scenes : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    SceneManager::ClearBuiltinScenes();
    // Main, Menu and the damaged Broken are scene names the tests load from here. Broken is
    // accepted at this point; its error appears when it is loaded.
    ASSERT_EQ(SceneManager::AddBuiltinScenes(Fixture("scenes")), 3);
    m_Token = SceneManager::sceneUnloaded.Add([this](const UnloadedScene& s) { unloaded.push_back(s.name); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is destroyed, or a
    // later unload would call into a dead object.
    SceneManager::sceneUnloaded.Remove(m_Token);
    SceneManager::ClearBuiltinScenes();
    World::TearDown();
  }
  // Lists loaded scenes by index, so the comparisons below check their order as well as their
  // names. Nodes kept across loads do not show up here as an extra scene.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i)->name());
    return out;
  }
  std::vector<std::string> unloaded;

 private:
  Event<const UnloadedScene&>::Token m_Token = 0;
};

TEST_F(Scenes, SingleLoadReplacesScenesAtTheEndOfTheFrameAndKeepsPersistentNodes) {
  SceneManager::LoadScene("Main");  // outside the frame loop: at once
  ASSERT_EQ(Names(), std::vector<std::string>{"Main"});
  Scene* main = SceneManager::GetActiveScene();
  EXPECT_EQ(main->path(), "Main.scene");
  Node* root = main->GetRootNodes()[0];
  EXPECT_EQ(root->GetComponent<TestPanel>()->label, "main");
  // The count is exact: a second Awake during loading would make it 2.
  EXPECT_EQ(root->GetComponent<TestPanel>()->awakes, 1);
  auto keeper = Node::Create("Keeper");
  Node::DontDestroyOnLoad(keeper.get());

  // Starts as true so that a hook that never ran would fail the test too.
  bool seenDuringFrame = true;
  Player::AddHook(FramePhase::Update, [&] {
    static bool once = false;
    if (once) return;
    once = true;
    SceneManager::LoadScene("Menu.scene");
    seenDuringFrame = SceneManager::GetSceneByName("Menu") != nullptr;
  });
  // One step covers the whole sequence: the Update hook asks for Menu and does not find it yet,
  // then the end of the frame swaps Main for Menu. main and root belong to the replaced scene and
  // are not used after this.
  Player::Step(0.016f);
  EXPECT_FALSE(seenDuringFrame);  // requested mid-frame, done at its end
  EXPECT_EQ(Names(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(unloaded, std::vector<std::string>{"Main"});
  EXPECT_TRUE(keeper->alive());
  EXPECT_EQ(keeper->scene(), Scene::Persistent());
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRefusesTheLastOne) {
  SceneManager::LoadScene("Main");
  SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Main", "Menu"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
  Scene* menu = SceneManager::GetSceneByName("Menu");
  // The number is copied now because menu may not be touched once its scene is unloaded. The
  // handle can still be looked up, and then finds nothing.
  const int handle = menu->handle();
  EXPECT_EQ(SceneManager::GetSceneByHandle(handle), menu);
  EXPECT_TRUE(SceneManager::UnloadScene("Menu"));
  EXPECT_EQ(SceneManager::GetSceneByHandle(handle), nullptr);
  EXPECT_EQ(unloaded, std::vector<std::string>{"Menu"});
  EXPECT_FALSE(SceneManager::UnloadScene("Menu"));  // no longer loaded
  EXPECT_FALSE(SceneManager::UnloadScene("Main"));  // the last scene stays
  EXPECT_EQ(Names(), std::vector<std::string>{"Main"});
  // Main is still loaded, so its name is taken.
  EXPECT_THROW(SceneManager::CreateScene("Main"), ArgumentException);
  EXPECT_EQ(SceneManager::CreateScene("Empty")->rootCount(), 0);
}

TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
  SceneManager::LoadScene("Main");
  auto op = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  // Held back before the first step, so the load can get ready but not finish. Progress then stops
  // at 0.9 and a second step changes nothing. Once activation is allowed, the next step adds the
  // scene and progress reaches 1.
  op->set_allowSceneActivation(false);
  EXPECT_FALSE(op->isDone());
  Player::Step(0.016f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  Player::Step(0.016f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
  op->set_allowSceneActivation(true);
  Player::Step(0.016f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(SceneManager::GetSceneByName("Menu"), nullptr);
}

TEST_F(Scenes, UnknownAndDamagedScenesChangeNothing) {
  SceneManager::LoadScene("Main");
  LogCapture capture(true);
  // Failures are logged as errors, not thrown, so the calls return normally and the log is what
  // gets checked.
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(capture.Contains(LogType::Error, "Scene 'Nowhere' couldn't be loaded"));
  SceneManager::LoadScene("Broken");
  EXPECT_TRUE(capture.Contains(LogType::Error, "Broken.scene"));
  EXPECT_TRUE(capture.Contains(LogType::Error, "unknown type 'Nope'"));
  // Both were single loads, which would have replaced Main. That it is still there with no unload
  // reported shows that the old scene is not given up before the new one is known to be good.
  EXPECT_EQ(Names(), std::vector<std::string>{"Main"});
  EXPECT_TRUE(unloaded.empty());
  // Even a failed request returns an operation, already done, so code waiting on it does not wait
  // forever.
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
}

}  // namespace
}  // namespace engine_assets_test
