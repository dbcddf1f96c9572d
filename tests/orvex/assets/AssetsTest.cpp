/*
 * Drives the static asset manager through loads, instantiations and release passes, then reads the
 * per-bundle records to see what each step left behind. A load turns the path into an index entry,
 * opens the bundle and its dependencies, and tracks the loaded object; a release pass lets a
 * bundle go once nothing loaded from it is alive. The main sample is the chain views -> widgets ->
 * atlas, so one load can change three records. The manager's state is shared by all calls, so the
 * order of loads, resets and release passes within a test decides the numbers expected.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Object.h"
#include "orvex/assets/Assets.h"
#include "orvex/shell/OrvexHelper.h"
#include "orvex/shell/OrvexLua.h"
#include "tests/orvex/assets/Support.h"

namespace assets_test {
namespace {

using engine::Node;
using engine::TextAsset;
using Orvex::Assets;

// The two values are compared together because they move separately: the count also rises when a
// dependent bundle is opened, while the flag is set by a load from the bundle itself. Loading
// Login leaves widgets at {1, false}; loading Button from widgets then makes it {2, true}.
struct Counts {
  int referenceCount;
  bool used;
  bool operator==(const Counts&) const = default;
};
// gtest finds this by argument lookup and uses it in failure messages. The flag prints as 0 or 1,
// so Counts{1, true} shows as "{1, 1}".
std::ostream& operator<<(std::ostream& o, const Counts& c) {
  return o << "{" << c.referenceCount << ", " << c.used << "}";
}

class AssetsTest : public AssetsWorld {
 protected:
  // Returns a copy, so a result describes the moment of the call and does not follow later loads.
  static Counts Of(const std::string& bundle) { return {Bundle(bundle).referenceCount, Bundle(bundle).used}; }
};

TEST_F(AssetsTest, PathsGetTheDefaultExtensionAndAliasesResolve) {
  auto login = Assets::Load<Node>("UI/Views/Login.prefab");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->name(), "Login");
  // Without an extension ".prefab" is appended, so "Login" is looked up as "Login.prefab" and
  // "Views/Start" as "Views/Start.prefab"; both are aliases of the same asset. Comparing with
  // login checks for the same object, not an equal one.
  for (const char* path : {"UI/Views/Login", "Login", "Views/Start.prefab", "Views/Start"}) {
    EXPECT_EQ(Assets::Load<Node>(path), login) << path;
  }
  // The marker ties the template to its asset path, hidden from the editor.
  auto* marker = login->GetComponent<Assets::PrefabObject>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->path, "UI/Views/Login.prefab");
  EXPECT_EQ(marker->hideFlags(), engine::HideFlags_HideInInspector);
  EXPECT_EQ(Assets::Load<Node>("UI/Views/Nothing"), nullptr);
  // The extension is added before the alias lookup: "Start" is looked up as "Start.prefab", which
  // the index does not list.
  EXPECT_EQ(Assets::Load<Node>("Start"), nullptr);
}

TEST_F(AssetsTest, SameTypeHitsTheCacheAndAnotherTypeLoadsAgain) {
  auto first = Assets::Load<Node>("UI/Views/Login");
  ASSERT_NE(first, nullptr);
  // Measured after the first load, so the checks below depend on growth and not on how many
  // entries one load adds.
  const size_t tracked = Bundle("views").loadedAssets.size();
  EXPECT_EQ(Assets::Load<Node>("UI/Views/Login"), first);
  EXPECT_EQ(Bundle("views").loadedAssets.size(), tracked) << "a cache hit touches no bundle";
  EXPECT_EQ(Of("views"), (Counts{1, true}));

  // Asking for a component type loads the template and returns the component on it, which is why
  // node() is the template already held.
  auto marker = Assets::Load<Marker>("UI/Views/Login");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->label, "login");
  EXPECT_EQ(marker->node(), first.get());
  EXPECT_EQ(Bundle("views").loadedAssets.size(), tracked + 1);
  // The cache now holds the component: the template is loaded again, and marked only once.
  EXPECT_EQ(Assets::Load<Node>("UI/Views/Login"), first);
  // The list grows with each load that misses the cache, not with each distinct object: Marker
  // gives tracked + 1, the repeated Node + 2 and Behaviour + 3, though one template serves them
  // all.
  EXPECT_EQ(Bundle("views").loadedAssets.size(), tracked + 2);
  EXPECT_EQ(first->GetComponents<Assets::PrefabObject>().size(), 1u);
  // A derived type is not the same type: Marker is a Behaviour, but a Behaviour load is another.
  auto behaviour = Assets::Load("UI/Views/Login", engine::Behaviour::StaticType());
  EXPECT_EQ(Bundle("views").loadedAssets.size(), tracked + 3);
  (void)behaviour;
}

TEST_F(AssetsTest, ATemplatesComponentIsOneObjectWhateverKindItIsAskedAs) {
  // Nobody holds the template itself: the component keeps it.
  auto marker = Assets::Load<Marker>("UI/Views/Login");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->node(), nullptr);
  // The changed label works as a probe: a template read afresh from the bundle would say "login"
  // again.
  marker->label = "changed by its first holder";
  auto behaviour = Assets::Load("UI/Views/Login", engine::Behaviour::StaticType());
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour.get(), marker.get());
  // The cast is valid because the Behaviour returned is the Marker itself, as the line before
  // checks.
  EXPECT_EQ(static_cast<Marker*>(behaviour.get())->label, "changed by its first holder");
  EXPECT_EQ(Assets::Load<Marker>("UI/Views/Login"), marker);
}

TEST_F(AssetsTest, PathsTheIndexLacksLoadFromTheBuiltInResources) {
  // The part after "Resources/" is taken and its extension dropped, so this path becomes
  // "Text/readme". With two such folders the later one decides, and a path with none is used from
  // its start.
  auto readme = Assets::Load<TextAsset>("Game/Resources/Text/readme.txt");
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->text(), "built-in readme\n");
  EXPECT_EQ(Assets::Load<TextAsset>("a/Resources/b/Resources/Text/readme.txt"), readme) << "the last one counts";
  EXPECT_EQ(Assets::Load<TextAsset>("Text/readme.txt"), readme);
  // At position 0 the path is used whole, so nothing is found under "/Resources/Text/readme".
  EXPECT_EQ(Assets::Load<TextAsset>("/Resources/Text/readme.txt"), nullptr);

  auto fallback = Assets::Load<Node>("UI/Fallback");
  ASSERT_NE(fallback, nullptr);
  // Built-in templates get no marker, since there is no index entry for it to point to.
  // InstantiatePrefab must therefore work without one, as the next step checks.
  EXPECT_EQ(fallback->GetComponent<Assets::PrefabObject>(), nullptr);
  auto copy = Assets::InstantiatePrefab("UI/Fallback");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->childCount(), 1);
  engine::Object::DestroyImmediate(copy.get());
}

TEST_F(AssetsTest, DependencyChainsAreCountedOnceEachOpen) {
  auto login = Assets::Load<Node>("UI/Views/Login");
  EXPECT_EQ(Of("views"), (Counts{1, true}));
  // A dependency is counted but not marked as used, because nothing was loaded from it directly.
  EXPECT_EQ(Of("widgets"), (Counts{1, false}));
  EXPECT_EQ(Of("atlas"), (Counts{1, false}));
  EXPECT_TRUE(Bundle("atlas").fileOpen());

  // This is the first load from widgets itself, so its own use adds one to the count that views
  // already holds, and atlas is counted again through widgets: both go from 1 to 2.
  auto button = Assets::Load<Node>("UI/Widgets/Button");
  EXPECT_EQ(Of("widgets"), (Counts{2, true}));
  EXPECT_EQ(Of("atlas"), (Counts{2, false}));

  // Shop lies in views, which is already in use, so its dependencies are not counted again. A
  // second count here would never be given back, as one release of views takes off one.
  auto shop = Assets::Load<Node>("UI/Views/Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Of("views"), (Counts{1, true})) << "a second own-use open counts nothing";
  EXPECT_EQ(Of("widgets"), (Counts{2, true}));
  EXPECT_EQ(Of("atlas"), (Counts{2, false}));
}

TEST_F(AssetsTest, ReleaseFollowsLivenessAlongTheChain) {
  auto login = Assets::Load<Node>("UI/Views/Login");
  auto button = Assets::Load<Node>("UI/Widgets/Button");
  auto instance = Assets::InstantiatePrefab("UI/Views/Login");
  ASSERT_NE(instance, nullptr);
  // With the template handle gone, the instance is the one thing left that can keep views in use.
  login.reset();

  Assets::UnloadUnusedAssetBundles();
  EXPECT_EQ(Of("views"), (Counts{1, true})) << "a live instance keeps its bundle";

  engine::Object::DestroyImmediate(instance.get());
  instance.reset();
  // Releasing views gives back one count along its chain: widgets and atlas drop from 2 to 1. Both
  // stay open because of button, which was loaded from widgets.
  Assets::UnloadUnusedAssetBundles();
  EXPECT_EQ(Of("views"), (Counts{0, false}));
  EXPECT_FALSE(Bundle("views").fileOpen());
  EXPECT_EQ(Of("widgets"), (Counts{1, true})) << "kept for its own live asset";
  EXPECT_EQ(Of("atlas"), (Counts{1, false}));
  EXPECT_TRUE(button->alive());

  button.reset();
  // Now widgets goes from 1 to 0 and takes the last count of atlas with it.
  Assets::UnloadUnusedAssetBundles();
  for (const char* name : {"views", "widgets", "atlas"}) {
    EXPECT_EQ(Of(name), (Counts{0, false})) << name;
    EXPECT_FALSE(Bundle(name).fileOpen()) << name;
  }
  // Asks the engine's own list as well, so a bundle left open behind a zero count would show up.
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetsTest, ABundleHoldingALoadedSceneStaysUsed) {
  // This opens the bundle that holds the scene; the scene itself is loaded by the SceneManager
  // call below.
  Assets::LoadScene("Scenes/Battle.scene");
  EXPECT_EQ(Of("scenes"), (Counts{1, true}));
  // Additive keeps the current scene loaded. The engine does not unload its last scene, so the
  // unload below needs another one to remain.
  engine::SceneManager::LoadScene("Battle", engine::LoadSceneMode::Additive);
  ASSERT_NE(engine::SceneManager::GetSceneByName("Battle"), nullptr);

  // No asset handle is held here, so the loaded scene alone has to keep the bundle through this
  // pass.
  Assets::UnloadUnusedAssetBundles();
  EXPECT_EQ(Of("scenes"), (Counts{1, true}));
  EXPECT_TRUE(Bundle("scenes").fileOpen());

  // The scene-unloaded notification runs the release pass.
  ASSERT_TRUE(engine::SceneManager::UnloadScene("Battle"));
  EXPECT_EQ(Of("scenes"), (Counts{0, false}));
  EXPECT_FALSE(Bundle("scenes").fileOpen());
}

TEST_F(AssetsTest, SingleAssetBundlesCloseTheirFileEarlyExceptForStreamingAudio) {
  auto hello = Assets::Load<TextAsset>("Text/hello.txt");
  ASSERT_NE(hello, nullptr);
  // Once the bundle's single asset is loaded, the file is no longer needed and is closed. The
  // count and flag stay, because they follow the live asset and not the file handle.
  EXPECT_FALSE(Bundle("text").fileOpen());
  EXPECT_EQ(Of("text"), (Counts{1, true})) << "still used and counted";
  EXPECT_EQ(hello->text(), "hello from a bundle\n");

  auto click = Assets::Load<engine::AudioClip>("Audio/Sound/click.wav");
  ASSERT_NE(click, nullptr);
  EXPECT_FALSE(Bundle("sound").fileOpen());
  EXPECT_FALSE(click->ReadData().empty());

  auto music = Assets::Load<engine::AudioClip>("Audio/Music/Title.ogg");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->loadType(), engine::AudioClipLoadType::Streaming);
  // Streaming audio reads its data from the file as it plays, so closing the file early would cut
  // off the sound.
  EXPECT_TRUE(Bundle("music_title").fileOpen());
  EXPECT_FALSE(music->ReadData().empty());

  // The closed file opens again for the next load; the released bundle closes for good.
  hello.reset();
  Assets::UnloadUnusedAssetBundles();
  EXPECT_EQ(Of("text"), (Counts{0, false}));
  // The handle is dropped at the end of this statement, yet the bundle stays at {1, true}: counts
  // change in a release pass, not when a handle goes away.
  EXPECT_NE(Assets::Load<TextAsset>("Text/hello.txt"), nullptr);
  EXPECT_EQ(Of("text"), (Counts{1, true}));
}

TEST_F(AssetsTest, InitializeTwiceLeavesNothingOpenOrCached) {
  auto login = Assets::Load<Node>("Login");
  auto music = Assets::Load<engine::AudioClip>("Audio/Music/Title.ogg");
  Assets::LoadScene("Scenes/Battle.scene");
  ASSERT_FALSE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());

  // The second call starts with nothing open and must cope with that as well as the first copes
  // with open bundles.
  Assets::Initialize();
  Assets::Initialize();
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  // Holding a handle does not keep the object alive through Initialize, so callers have to check
  // alive() or load again.
  EXPECT_FALSE(login->alive()) << "closed with its objects";
  for (const char* name : {"views", "widgets", "atlas", "music_title", "scenes"}) {
    EXPECT_EQ(Of(name), (Counts{0, false})) << name;
    EXPECT_TRUE(Bundle(name).loadedAssets.empty()) << name;
  }
  auto again = Assets::Load<Node>("Login");
  ASSERT_NE(again, nullptr);
  // The path gives a new object; the old handle stays dead.
  EXPECT_NE(again, login);
  EXPECT_EQ(Of("views"), (Counts{1, true}));
}

TEST_F(AssetsTest, LoadBytesReadsStoredNamesAndFeedsTheScriptHost) {
  WriteText(Downloaded() / "store" / "f00d", "return 'renamed'\n");
  // The list is made of line pairs, the name asked for and then the file that holds it, so a
  // request for Renamed.lua reads store/f00d. Initialize has to follow, because that is when the
  // list is read.
  DownloadStoredFiles("Lua/Game/Renamed.lua\nstore/f00d\n");
  Assets::Initialize();

  const std::string assets = Orvex::OrvexHelper::assetsPath();
  auto bytes = Assets::LoadBytes(assets + "/Lua/Game/Renamed.lua");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "return 'renamed'\n");
  // An unknown name is an empty optional, not an exception, so a caller can go on to another
  // source.
  EXPECT_EQ(Assets::LoadBytes(assets + "/Lua/Game/Unknown.lua"), std::nullopt);
  auto installed = Assets::LoadBytes(assets + "/Lua/Game/Hello.lua");
  ASSERT_TRUE(installed.has_value());
  EXPECT_EQ(std::string(installed->begin(), installed->end()), "return \"hello from a stored script\"\n");

  // The script host reads through the same path, and falls back to text assets.
  Orvex::OrvexLua::set_rootPath("");
  // The script name has no "Lua/" in front, yet it has to reach the entry stored as
  // "Lua/Game/Renamed.lua".
  auto script = Orvex::OrvexLua::LoadBytes("Game/Renamed.lua");
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(std::string(script->begin(), script->end()), "return 'renamed'\n");
  auto text = Orvex::OrvexLua::LoadBytes("Scripts/Game/Hi.lua");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(std::string(text->begin(), text->end()), "return \"hello from a text asset\"\n");
}

TEST_F(AssetsTest, UnloadAllForgetsEveryLoad) {
  auto login = Assets::Load<Node>("Login");
  auto instance = Assets::InstantiatePrefab(*login);
  // The two entries are the template and its instance, both tracked against the bundle.
  EXPECT_EQ(Bundle("views").loadedAssets.size(), 2u);
  Assets::UnloadAllAssetBundles();
  EXPECT_EQ(Of("views"), (Counts{0, false}));
  EXPECT_TRUE(Bundle("views").loadedAssets.empty());
  EXPECT_FALSE(login->alive());
  EXPECT_TRUE(instance->alive()) << "instances are the scene's, not the bundle's";
  // Unloading leaves instances alone, so the test has to remove its own.
  engine::Object::DestroyImmediate(instance.get());
}

}  // namespace
}  // namespace assets_test
