// Bundles packed by orvex-pack from fixtures/game: the index and stored-file list it writes,
// loading from the bundles (across bundles), closing with and without the loaded objects, and a
// streaming clip that keeps its bundle's file open.
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "Support.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Scene.h"
#include "tools/pack/Packer.h"

#ifndef ORVEX_PACK_EXE
#define ORVEX_PACK_EXE ""
#endif

namespace engine_assets_test {
namespace {

using namespace engine;

// Reads in binary so that bytes come back unchanged, which the archive tests below rely on when
// they cut and patch files. A file that can't be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// How many of this process's descriptors point at `path`.
int OpenDescriptors(const std::string& path) {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  // A negative count can't equal any number a test expects, so a failure to list descriptors shows
  // up as a failed check and not as "none open".
  if (!d) return -1;
  while (dirent* e = readdir(d)) {
    char target[4096];
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    // readlink adds no terminator, so one byte of the buffer is held back for the zero written
    // below. Entries that aren't links, such as "." and "..", make it fail and are skipped.
    ssize_t len = readlink(link.c_str(), target, sizeof(target) - 1);
    if (len <= 0) continue;
    target[len] = 0;
    // Matches by prefix, so a longer path that begins with `path` counts as well.
    if (std::string(target).rfind(path, 0) == 0) ++n;
  }
  closedir(d);
  return n;
}

// Runs the pack program once for the whole suite and lets each test open bundles from that shared
// output folder. Tests must therefore leave the files as they found them. s_PackStatus starts at
// -1, so a pack run that never happened can't pass for a successful one.
class PackedGame : public World {
 protected:
  static void SetUpTestSuite() {
    s_Out = new ScratchDir("packed");
    if (std::string(ORVEX_PACK_EXE).empty()) return;
    // The quotes keep a path with spaces in one argument. The program's output is discarded, which
    // leaves the exit status as the sole sign of trouble.
    std::string cmd = std::string("'") + ORVEX_PACK_EXE + "' '" + Fixture("game") + "' '" + s_Out->path().string() +
                      "' > /dev/null 2>&1";
    s_PackStatus = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() {
    delete s_Out;
    s_Out = nullptr;
  }
  void SetUp() override {
    World::SetUp();
    // Checked before the status: with no program to run the status is still -1, and the assertion
    // below would report a failure where a skip is meant. The BundleFiles and Pack tests don't use
    // this fixture and run either way.
    if (std::string(ORVEX_PACK_EXE).empty()) GTEST_SKIP() << "this build has no orvex-pack program";
    ASSERT_EQ(s_PackStatus, 0) << "orvex-pack failed on fixtures/game";
  }
  void TearDown() override {
    // Closes whatever a test left open, also after a failed assertion ended it early. Otherwise
    // open bundles would carry over into the next test, and UnloadKeepsOrDestroysLoadedObjects
    // expects the list to end up empty.
    for (AssetBundle* b : AssetBundle::GetAllLoadedAssetBundles()) b->Unload(true);
    World::TearDown();
  }
  static std::string Out(const std::string& rel) { return *s_Out / rel; }

  static inline ScratchDir* s_Out = nullptr;
  static inline int s_PackStatus = -1;
};

TEST_F(PackedGame, IndexListsBundlesAssetsScenesAndDependencies) {
  auto index = nlohmann::json::parse(ReadText(Out("OrvexAssetIndex.json")));
  std::map<std::string, nlohmann::json> bundles;
  // Keyed by name so the checks don't depend on the order the packer writes. Two entries with one
  // name would collapse into one and show in the count below.
  for (auto& b : index["bundles"]) bundles[b["name"]] = b;
  ASSERT_EQ(bundles.size(), 6u);
  EXPECT_EQ(bundles["ui"]["depends"], nlohmann::json::array({"atlas"}));
  EXPECT_EQ(bundles["scenes"]["depends"], nlohmann::json::array({"atlas"}));
  // Counts the reverse direction of "depends": ui and scenes each name atlas, which makes 2, and
  // nothing names ui, which makes 0.
  EXPECT_EQ(bundles["atlas"]["dependents"], 2);
  EXPECT_EQ(bundles["ui"]["dependents"], 0);
  EXPECT_EQ(bundles["scenes"]["scenes"], nlohmann::json::array({"Battle"}));
  EXPECT_EQ(bundles["scenes"]["assets"][0]["path"], "Scenes/Battle.scene");
  EXPECT_EQ(bundles["ui"]["assets"][0]["path"], "UI/Views/Login.prefab");
  EXPECT_EQ(bundles["ui"]["assets"][0]["aliases"], nlohmann::json::array({"Login"}));
  // The split rule gives the music its own single-asset bundle.
  ASSERT_TRUE(bundles.count("music_title"));
  EXPECT_EQ(bundles["music_title"]["assets"].size(), 1u);
  // Import settings travel inside the bundle but are not assets.
  for (auto& a : bundles["atlas"]["assets"]) EXPECT_EQ(a["path"].get<std::string>().find(".meta"), std::string::npos);

  // One string per line: each logical name, then the file it is stored under.
  std::string list = ReadText(Out("OrvexStoredFiles"));
  // rfind with position 0 tests that the list starts with this text, so the index's own pair has
  // to come first.
  EXPECT_EQ(list.rfind("OrvexAssetIndex\nOrvexAssetIndex.json\n", 0), 0u);
  EXPECT_NE(list.find("\nui\nui.bundle\n"), std::string::npos);
  EXPECT_NE(list.find("\nLua/Game/Main.lua\nLua/Game/Main.lua\n"), std::string::npos);
  EXPECT_EQ(ReadText(Out("Lua/Game/Main.lua")), "return 1\n");
}

TEST_F(PackedGame, TemplateLoadsWithFieldsReferencesAndAssetsFromItsDependency) {
  // The template in ui takes its sprite and material texture from this bundle, so it is opened
  // first and stays open throughout the test.
  auto atlas = AssetBundle::LoadFromFile(Out("atlas.bundle"));
  auto ui = AssetBundle::LoadFromFile(Out("ui.bundle"));
  auto root = ui->LoadAsset<Node>("UI/Views/Login.prefab");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "Login");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->scene(), nullptr);  // a template is in no scene
  auto* panel = root->GetComponent<TestPanel>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->awakes, 0);  // loading wakes nothing
  EXPECT_EQ(panel->label, "Welcome");
  EXPECT_EQ(panel->count, 3);
  // Compared as Color32, in whole 0 to 255 steps, so the check doesn't hang on how the float
  // channels were rounded.
  EXPECT_EQ(Color32(panel->tint), Color32(255, 0, 0, 128));
  EXPECT_EQ(panel->offsets, (std::vector<int>{1, 2, 3}));
  Node* ok = root->Find("OK");
  ASSERT_TRUE(ok);
  EXPECT_FALSE(ok->activeSelf());
  EXPECT_EQ(ok->tag(), "Button");
  // References in the template must point at objects of the same loaded tree: the root panel's
  // button is the OK node, and OK's own panel points back across to its sibling Title.
  EXPECT_EQ(panel->button.get(), ok);
  EXPECT_EQ(panel->buttonPanel.get(), ok->GetComponent<TestPanel>());
  EXPECT_EQ(ok->GetComponent<TestPanel>()->button.get(), root->Find("Title"));
  Transform* title = root->Find("Title")->transform();
  EXPECT_EQ(title->localPosition(), Vector3(0, 120, 0));
  EXPECT_EQ(title->localScale(), Vector3(2, 2, 1));
  EXPECT_NEAR(title->localEulerAngles().z, 90.0f, 1e-3f);

  // The sprite comes from the sheet in the atlas bundle: the right half's top two rows.
  ASSERT_TRUE(panel->icon);
  EXPECT_EQ(panel->icon->name(), "right");
  EXPECT_EQ(panel->icon->rect().x, 4.0f);
  EXPECT_EQ(panel->icon->rect().y, 2.0f);
  EXPECT_EQ(panel->icon->rect().height, 2.0f);
  // The numbers fit a sheet 8 wide and 4 high with y counted from the bottom. The left edge is 4/8
  // = 0.5 and the top edge (2+2)/4 = 1.0; for the other corner the right edge reaches 1.0 and the
  // bottom edge is 2/4 = 0.5.
  EXPECT_EQ(panel->icon->uv()[0], Vector2(0.5f, 1.0f));  // top-left
  EXPECT_EQ(panel->icon->uv()[3], Vector2(1.0f, 0.5f));  // bottom-right
  EXPECT_EQ(panel->icon->pivot(), Vector2(0, 2));
  EXPECT_EQ(panel->icon->texture()->filterMode(), FilterMode::Point);
  // Compares the objects, not their contents: the sprite must use the very texture that the atlas
  // bundle hands out for that path.
  EXPECT_EQ(panel->icon->texture(), atlas->LoadAsset<Texture>("Atlas/common.png"));
  // The OK button's material, with its texture resolved inside the atlas bundle.
  auto mat = ok->GetComponent<TestPanel>()->material;
  ASSERT_TRUE(mat);
  EXPECT_EQ(mat->shader(), "UI/Gray");
  EXPECT_EQ(mat->renderQueue(), 3000);
  EXPECT_EQ(mat->srcBlend(), BlendFactor::One);
  EXPECT_EQ(mat->mainTextureScale(), Vector2(0.25f, 0.5f));
  EXPECT_EQ(mat->mainTexture()->width(), 2);
  EXPECT_EQ(mat->GetVectorArray("_NumVars").size(), 2u);
  EXPECT_EQ(mat->GetVectorArray("_NumVars")[1], Vector4(5, 6, 7, 8));

  // The same name and type give the same object; a component type gives the template's component.
  EXPECT_EQ(ui->LoadAsset<Node>("UI/Views/Login.prefab"), root);
  EXPECT_EQ(ui->LoadAsset<TestPanel>("UI/Views/Login.prefab").get(), panel);
  // Neither an unknown path nor an existing path asked for as the wrong type throws; both give
  // null.
  EXPECT_EQ(ui->LoadAsset<Node>("UI/Views/Missing.prefab"), nullptr);
  EXPECT_EQ(ui->LoadAsset<Texture>("UI/Views/Login.prefab"), nullptr);
}

TEST_F(PackedGame, InstantiatedCopyRemapsReferencesIntoItselfAndWakes) {
  auto atlas = AssetBundle::LoadFromFile(Out("atlas.bundle"));
  auto ui = AssetBundle::LoadFromFile(Out("ui.bundle"));
  auto root = ui->LoadAsset<Node>("UI/Views/Login.prefab");
  // Gives the copy a scene to land in. The template itself belongs to none, which is why its
  // awakes count is still 0 at the end while the copy's is 1.
  Scene::Create("Game");
  auto copy = Instantiate(*root);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->scene(), nullptr);
  auto* panel = copy->GetComponent<TestPanel>();
  EXPECT_EQ(panel->awakes, 1);
  // The pair of checks tells a remapped reference from one copied as it was: the copy's button
  // must be the copy's own OK node and not the template's.
  EXPECT_EQ(panel->button.get(), copy->Find("OK"));
  EXPECT_NE(panel->button.get(), root->Find("OK"));
  ASSERT_TRUE(panel->icon);
  EXPECT_EQ(panel->icon, root->GetComponent<TestPanel>()->icon);  // assets are shared, not copied
  EXPECT_EQ(root->GetComponent<TestPanel>()->awakes, 0);
}

TEST_F(PackedGame, UnloadKeepsOrDestroysLoadedObjects) {
  auto text = AssetBundle::LoadFromFile(Out("text.bundle"));
  auto hello = text->LoadAsset<TextAsset>("Text/hello.txt");
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->text(), "h\xc3\xa9llo\n");
  text->Unload(false);
  // The bundle object can still be called after it is closed. It reports itself dead, and loading
  // from it throws instead of returning null as a missing asset does.
  EXPECT_FALSE(text->alive());
  EXPECT_TRUE(hello->alive());
  EXPECT_EQ(hello->text(), "h\xc3\xa9llo\n");
  EXPECT_THROW(text->LoadAsset<TextAsset>("Text/hello.txt"), InvalidOperationException);

  // Reopened from the same file it loads a new object; closing with the objects kills them.
  auto again = AssetBundle::LoadFromFile(Out("text.bundle"));
  auto second = again->LoadAsset<TextAsset>("Text/hello.txt");
  ASSERT_TRUE(second);
  // The first object is still alive here, so this shows that a reopened bundle doesn't pick up
  // objects loaded through the earlier opening.
  EXPECT_NE(second, hello);
  WeakRef<TextAsset> weak(second);
  again->Unload(true);
  EXPECT_FALSE(second->alive());
  EXPECT_FALSE(weak.alive());
  // Unload(true) destroys what its own opening loaded. The object from the first opening was
  // released by Unload(false) and must survive.
  EXPECT_TRUE(hello->alive());
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(PackedGame, LoadedAssetDiesWhenItsLastHolderLetsGo) {
  auto text = AssetBundle::LoadFromFile(Out("text.bundle"));
  // The reference returned by LoadAsset is a temporary and the sole holder, so the asset is gone
  // by the end of this statement. The bundle, though still open, doesn't keep its assets alive.
  WeakRef<TextAsset> weak(text->LoadAsset<TextAsset>("Text/hello.txt"));
  EXPECT_FALSE(weak.alive());
  auto held = text->LoadAsset<TextAsset>("Text/hello.txt");
  weak = WeakRef<TextAsset>(held);
  EXPECT_TRUE(weak.alive());
  held.reset();
  EXPECT_FALSE(weak.alive());
}

TEST_F(PackedGame, StreamingClipKeepsItsBundleFileOpen) {
  const std::string file = Out("music_title.bundle");
  auto music = AssetBundle::LoadFromFile(file);
  // One descriptor for the open bundle is the baseline. The count is still 1 after Unload(false)
  // because the clip holds on to it, and it falls to 0 once the clip is released.
  EXPECT_EQ(OpenDescriptors(file), 1);
  auto clip = music->LoadAsset<AudioClip>("Audio/Music/Title.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->loadType(), AudioClipLoadType::Streaming);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_EQ(clip->frequency(), 44100);
  music->Unload(false);
  EXPECT_TRUE(clip->keepsFileOpen());
  EXPECT_EQ(OpenDescriptors(file), 1);
  // Even with the file gone from its folder the clip still streams from the open descriptor.
  std::filesystem::path moved = std::filesystem::path(file).replace_extension(".moved");
  std::filesystem::rename(file, moved);
  // For a streaming clip ReadData gives as many bytes as the source .ogg has, so the data is still
  // in its encoded form.
  EXPECT_EQ(clip->ReadData().size(), std::filesystem::file_size(Fixture("game/Audio/Music/Title.ogg")));
  // Has to come before the last count. /proc shows a descriptor under the file's current name, so
  // with the file still moved a leaked descriptor wouldn't match `file` and the check for 0 would
  // pass wrongly. It also restores the folder the suite shares.
  std::filesystem::rename(moved, file);
  clip.reset();
  EXPECT_EQ(OpenDescriptors(file), 0);

  // An in-memory clip lets the file close with the bundle.
  auto sound = AssetBundle::LoadFromFile(Out("sound.bundle"));
  auto click = sound->LoadAsset<AudioClip>("Audio/Sound/click.wav");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->loadType(), AudioClipLoadType::DecompressOnLoad);
  EXPECT_FLOAT_EQ(click->length(), 0.25f);
  sound->Unload(false);
  EXPECT_FALSE(click->keepsFileOpen());
  EXPECT_EQ(OpenDescriptors(Out("sound.bundle")), 0);
  EXPECT_EQ(click->ReadData().size(), 4044u);
}

TEST_F(PackedGame, SceneInAnOpenBundleLoadsByNameWithItsAssets) {
  auto atlas = AssetBundle::LoadFromFile(Out("atlas.bundle"));
  auto scenes = AssetBundle::LoadFromFile(Out("scenes.bundle"));
  EXPECT_EQ(scenes->GetAllScenePaths(), std::vector<std::string>{"Scenes/Battle.scene"});
  Scene::Create("Boot");
  // The scene is found by its bare name, although the bundle lists it under its full path.
  ASSERT_TRUE(SceneManager::CanLoad("Battle"));
  SceneManager::LoadScene("Battle", LoadSceneMode::Additive);
  Scene* battle = SceneManager::GetSceneByName("Battle");
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->path(), "Scenes/Battle.scene");
  ASSERT_EQ(battle->rootCount(), 2);
  auto* panel = battle->GetRootNodes()[0]->GetComponent<TestPanel>();
  EXPECT_EQ(panel->button.get(), battle->GetRootNodes()[1]);  // a reference across roots
  ASSERT_TRUE(panel->icon);
  EXPECT_EQ(panel->icon->texture()->width(), 2);
  // Closing the bundle takes away the ability to load the scene again but leaves the loaded scene
  // in place, since the objects are kept.
  scenes->Unload(false);
  EXPECT_FALSE(SceneManager::CanLoad("Battle"));  // only while its bundle is open
  EXPECT_TRUE(battle->isLoaded());
}

TEST(BundleFiles, MissingOrDamagedArchivesGiveClearErrors) {
  ScratchDir dir("bad");
  try {
    AssetBundle::LoadFromFile(dir / "none.bundle");
    // FAIL records the failure and returns from the test; it throws nothing, so the catch below
    // sees just the exceptions of LoadFromFile.
    FAIL() << "a missing file opened";
  } catch (const IOException& e) {
    EXPECT_NE(e.message().find("none.bundle"), std::string::npos) << e.message();
  }
  { std::ofstream(dir / "junk.bundle") << "this is not a zip archive at all"; }
  try {
    AssetBundle::LoadFromFile(dir / "junk.bundle");
    FAIL() << "junk opened";
  } catch (const IOException& e) {
    EXPECT_NE(e.message().find("junk.bundle"), std::string::npos) << e.message();
  }
  // A real archive cut short loses its central directory.
  {
    // The inner scope ends the writer before the file is read back, so the bytes cut in half below
    // are those of a finished archive.
    ZipWriter w(dir / "whole.bundle");
    w.Add("a.txt", std::string(5000, 'a'));
    w.Close();
  }
  auto bytes = ReadText(dir / "whole.bundle");
  { std::ofstream(dir / "cut.bundle", std::ios::binary) << bytes.substr(0, bytes.size() / 2); }
  EXPECT_THROW(AssetBundle::LoadFromFile(dir / "cut.bundle"), IOException);
  // A flipped byte inside stored data fails its CRC when read, naming the entry.
  {
    ZipWriter w(dir / "stored.bundle");
    // The false argument stores the entry uncompressed. The search below needs that, since it
    // looks for the 64 letters as they stand in the archive.
    w.Add("b.txt", std::string(64, 'b'), false);
    w.Close();
  }
  auto stored = ReadText(dir / "stored.bundle");
  auto at = stored.find(std::string(64, 'b'));
  ASSERT_NE(at, std::string::npos);
  // Ten bytes into the run of 64 is well inside the entry's data, so names, sizes and the
  // directory stay intact. That is why the archive still opens and the error comes only when the
  // entry is loaded.
  stored[at + 10] = 'X';
  { std::ofstream(dir / "flipped.bundle", std::ios::binary) << stored; }
  auto flipped = AssetBundle::LoadFromFile(dir / "flipped.bundle");
  try {
    flipped->LoadAsset<TextAsset>("b.txt");
    FAIL() << "a damaged entry loaded";
  } catch (const IOException& e) {
    EXPECT_NE(e.message().find("b.txt"), std::string::npos) << e.message();
  }
  // This test doesn't use the PackedGame fixture, so no TearDown closes the bundle for it.
  flipped->Unload(true);
}

TEST(Pack, RefusesCyclesAndBadManifests) {
  // Pairs a manifest with a fragment its error message must contain. Matching a fragment leaves
  // the rest of the wording free to change.
  struct Case {
    const char* manifest;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"bundles": [{"name": "a", "include": ["A/"], "depends": ["b"]}, {"name": "b", "include": ["B/"], "depends": ["a"]}]})",
       "cycle: a -> b -> a"},
      {R"({"bundles": [{"name": "a", "include": ["A/"]}, {"name": "a", "include": ["B/"]}]})", "used twice"},
      {R"({"bundles": [{"name": "a b", "include": ["A/"]}]})", "may only hold"},
      {R"({"bundles": [{"name": "a", "include": ["A/"], "depends": ["zz"]}]})", "unknown bundle 'zz'"},
      {R"({"bundles": [{"name": "a", "include": "A/"}]})", "must be an array"},
      {R"({"bundles": [)", "invalid JSON"},
  };
  for (auto& c : cases) {
    // A new folder for each case, with both A and B present and filled, so the manifest is the one
    // thing that can be refused.
    ScratchDir src("manifest");
    std::filesystem::create_directories(src.path() / "A");
    std::filesystem::create_directories(src.path() / "B");
    { std::ofstream(src / "A/x.txt") << "x"; }
    { std::ofstream(src / "B/y.txt") << "y"; }
    { std::ofstream(src / "orvex-pack.json") << c.manifest; }
    try {
      Orvex::Pack::MakePlan(src.path());
      // Unlike FAIL this doesn't return, so one wrongly accepted manifest doesn't hide the results
      // of the cases after it.
      ADD_FAILURE() << "accepted: " << c.manifest;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(Pack, FolderConventionWithoutManifest) {
  ScratchDir src("convention");
  std::filesystem::create_directories(src.path() / "Sounds");
  std::filesystem::create_directories(src.path() / "Lua");
  { std::ofstream(src / "Sounds/a.wav") << "RIFF"; }
  { std::ofstream(src / "Lua/main.lua") << "return 1"; }
  { std::ofstream(src / "loose.txt") << "?"; }
  // With no orvex-pack.json the folders decide: Sounds becomes a bundle under its lower-case name,
  // the Lua file is listed to be kept outside the bundles, and a file at the top level is neither
  // packed nor refused but gets a warning.
  auto plan = Orvex::Pack::MakePlan(src.path());
  ASSERT_EQ(plan.bundles.size(), 1u);
  EXPECT_EQ(plan.bundles[0].name, "sounds");
  EXPECT_EQ(plan.looseFiles, std::vector<std::string>{"Lua/main.lua"});
  ASSERT_EQ(plan.warnings.size(), 1u);
  EXPECT_NE(plan.warnings[0].find("loose.txt"), std::string::npos);
}

// A file the sources hold as a link (a face from a system package, say) is packed under the
// link's name, with the bytes it points at.
TEST(Pack, LinkedFilesKeepTheirNames) {
  // The target lies outside the source folder and has a different name, so a packer that followed
  // the link too early would record face.ttf or miss the file.
  ScratchDir outside("linked_target");
  { std::ofstream(outside / "face.ttf") << "the bytes of a face"; }
  ScratchDir src("linked");
  std::filesystem::create_directories(src.path() / "Fonts");
  std::filesystem::create_symlink(outside.path() / "face.ttf", src.path() / "Fonts/en.ttf");
  { std::ofstream(src / "orvex-pack.json") << R"({"bundles": [{"name": "fonts", "include": ["Fonts/"]}]})"; }
  auto plan = Orvex::Pack::MakePlan(src.path());
  ASSERT_EQ(plan.bundles.size(), 1u);
  ASSERT_EQ(plan.bundles[0].assets.size(), 1u);
  EXPECT_EQ(plan.bundles[0].assets[0].path, "Fonts/en.ttf");
  // The message after << is evaluated only when the check fails, and then there is a first warning
  // to print; on success the empty list isn't indexed.
  EXPECT_TRUE(plan.warnings.empty()) << plan.warnings[0];
  ScratchDir out("linked_out");
  Orvex::Pack::WritePlan(plan, src.path(), out.path());
  auto bundle = engine::AssetBundle::LoadFromFile((out.path() / "fonts.bundle").string());
  ASSERT_NE(bundle, nullptr);
  // Checks the written bundle as well as the plan: the entry must be found under the link's path
  // after a round trip through WritePlan.
  EXPECT_TRUE(bundle->Contains("Fonts/en.ttf"));
  bundle->Unload(false);
}

}  // namespace
}  // namespace engine_assets_test
