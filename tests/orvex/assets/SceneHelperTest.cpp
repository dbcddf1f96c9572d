/*
 * Checks loading, activating, unloading and creating scenes through SceneHelper, with both
 * built-in and bundled scenes. A load given a callback runs it in a later frame, never inside the
 * call, so the tests advance frames before they look at the result. The log written by the
 * callbacks records which scene was active at that moment. Scene state is shared, so each test
 * starts again from the single scene Home.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "orvex/assets/Assets.h"
#include "orvex/assets/SceneHelper.h"
#include "tests/orvex/assets/Support.h"

namespace assets_test {
namespace {

using engine::SceneManager;
using Orvex::SceneHelper;

class SceneHelperTest : public AssetsWorld {
 protected:
  void SetUp() override {
    AssetsWorld::SetUp();
    // Replaces the list of built-in scenes with the fixture's own, so names such as Home and Menu
    // lead to known files.
    SceneManager::ClearBuiltinScenes();
    SceneManager::AddBuiltinScenes(Fixture("scenes").string());
    // Start from one plain scene.
    SceneManager::LoadScene("Home", engine::LoadSceneMode::Single);
    ASSERT_EQ(SceneManager::sceneCount(), 1);
  }
  void TearDown() override {
    SceneManager::ClearBuiltinScenes();
    AssetsWorld::TearDown();
  }
  std::vector<std::string> log;
  // The active scene is read when the callback runs, not when it is made, so the entry shows
  // whether activation came first. The callback holds this and must not outlive the test.
  Orvex::Action Note(std::string what) {
    return [this, what] { log.push_back(what + " active=" + SceneHelper::GetActiveScene()->name()); };
  }
};

TEST_F(SceneHelperTest, LoadsFromABundleAndCallsBackAFrameLater) {
  SceneHelper::LoadScene("Scenes/Battle", true, Note("done"));
  EXPECT_TRUE(log.empty()) << "never within the call";
  EXPECT_TRUE(Bundle("scenes").used) << "the bundle is opened for the scene";
  Frames(1);
  EXPECT_TRUE(SceneHelper::IsSceneLoaded("Battle"));
  EXPECT_EQ(log, std::vector<std::string>{"done active=Battle"});
  // Passing true loads additively: Home stays and Battle joins it.
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(SceneHelperTest, AnAlreadyLoadedSceneIsOnlyActivated) {
  SceneHelper::LoadScene("Scenes/Battle", true, Note("first"));
  Frames(1);
  ASSERT_TRUE(SceneHelper::IsSceneLoaded("Battle"));
  SceneManager::SetActiveScene(SceneManager::GetSceneByName("Home"));
  // With every bundle closed, a true flag after the next call could come only from that call.
  Orvex::Assets::UnloadAllAssetBundles();

  // The file name alone is matched, so Somewhere/Battle.scene finds the loaded Battle although the
  // folder differs. This form loads in single mode, and a real load would have removed Home.
  SceneHelper::LoadScene("Somewhere/Battle.scene", Note("again"));
  EXPECT_FALSE(Bundle("scenes").used) << "no bundle opened";
  Frames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2) << "nothing loaded, nothing replaced";
  EXPECT_EQ(log.back(), "again active=Battle");
}

TEST_F(SceneHelperTest, AsyncLoadsCallBackAFrameAfterTheLoadFinished) {
  SceneHelper::LoadSceneAsync("Scenes/Battle.scene", Note("async"));
  int frames = 0;
  bool loadedBeforeCallback = false;
  while (log.empty() && frames < 20) {
    Frames(1);
    ++frames;
    // Catches a frame in which the scene is loaded and the callback has not run yet; without such
    // a frame the two came together.
    if (log.empty() && SceneHelper::IsSceneLoaded("Battle")) loadedBeforeCallback = true;
  }
  EXPECT_TRUE(loadedBeforeCallback) << "the callback comes a frame after the load";
  ASSERT_EQ(log, std::vector<std::string>{"async active=Battle"});
  EXPECT_FALSE(SceneHelper::IsSceneLoaded("Home")) << "single mode replaced the old scene";
}

TEST_F(SceneHelperTest, UnloadingTheActiveSceneActivatesTheOneLoadedLast) {
  SceneHelper::LoadScene("Menu", true, nullptr);
  SceneHelper::LoadScene("Scenes/Battle", true, nullptr);
  Frames(2);
  // The loading order is now Home, Menu, Battle, and the checks below depend on it.
  ASSERT_EQ(SceneManager::sceneCount(), 3);
  SceneManager::SetActiveScene(SceneManager::GetSceneByName("Home"));

  EXPECT_TRUE(SceneHelper::UnloadScene("Menu"));
  EXPECT_EQ(SceneHelper::GetActiveScene()->name(), "Home") << "not the active one: unchanged";
  // Home is active and is unloaded, so another scene has to take over. Menu is already gone, which
  // leaves Battle.
  EXPECT_TRUE(SceneHelper::UnloadScene("Home"));
  EXPECT_EQ(SceneHelper::GetActiveScene()->name(), "Battle");
  EXPECT_FALSE(SceneHelper::UnloadScene("Nowhere"));
  EXPECT_FALSE(SceneHelper::UnloadScene("Battle")) << "the engine keeps the last scene";
  EXPECT_EQ(SceneHelper::GetActiveScene()->name(), "Battle");
}

TEST_F(SceneHelperTest, IsSceneLoadedMatchesNameOrPath) {
  engine::Scene* home = SceneManager::GetSceneByName("Home");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(SceneHelper::IsSceneLoaded("Home"));
  EXPECT_TRUE(SceneHelper::IsSceneLoaded(home->path()));
  // Matching is exact: a different case, a path that is not the scene's own, a scene that is not
  // loaded and an empty name must all fail.
  for (const char* other : {"home", "Scenes/Home.scene", "Battle", ""})
    EXPECT_FALSE(SceneHelper::IsSceneLoaded(other)) << other;
}

TEST_F(SceneHelperTest, CreateSceneMakesAnEmptySceneOfThatName) {
  engine::Scene* made = SceneHelper::CreateScene("Scratch");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->rootCount(), 0);
  EXPECT_TRUE(SceneHelper::IsSceneLoaded("Scratch"));
}

}  // namespace
}  // namespace assets_test
