/*
 * Gives the asset manager broken indexes, stored-file lists and bundle files, and checks both the
 * error and the state left behind. Each case writes into the downloaded folder, and the change
 * takes effect at the next Assets::Initialize. Some faults end Initialize itself, while others
 * appear when a bundle is opened. Several tests finish by deleting the downloads and initializing
 * again, which shows that a failure does not outlast its cause.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "orvex/assets/Assets.h"
#include "orvex/shell/LuaRuntime.h"
#include "tests/orvex/assets/Support.h"

namespace assets_test {
namespace {

using engine::Node;
using engine::TextAsset;
using Orvex::Assets;

// The helpers are static because they work on the shared folders and the shared manager, not on
// the fixture object. Writing a file does nothing to the manager until Initialize is called.
class FailureTest : public AssetsWorld {
 protected:
  // A downloaded index replacing the installed one.
  static void DownloadIndex(const std::string& json) {
    WriteText(Downloaded() / "OrvexAssetIndex.json", json);
    DownloadStoredFiles("");
  }
  // The manager still serves the built-in resources and, after a good index, the bundles.
  static void ExpectUsable() {
    // Runs before the reset on purpose: built-in resources must load even in the state the failure
    // left.
    EXPECT_NE(Assets::Load<TextAsset>("Text/readme"), nullptr);
    std::filesystem::remove_all(Downloaded());
    // remove_all takes the folder itself too, so it is made again, empty, for Initialize and later
    // writes.
    std::filesystem::create_directories(Downloaded());
    Assets::Initialize();
    auto hello = Assets::Load<TextAsset>("Text/hello.txt");
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text(), "hello from a bundle\n");
  }
  // The errors `f` writes to the log.
  static std::vector<std::string> LoggedErrors(const std::function<void()>& f) {
    std::vector<std::string> errors;
    auto token = engine::Log::AddListener([&errors](const std::string& text, const std::string&, engine::LogType type) {
      if (type == engine::LogType::Error) errors.push_back(text);
    });
    f();
    // The listener refers to the local vector, so it must be removed before the function returns.
    engine::Log::RemoveListener(token);
    return errors;
  }
  // Gives a fixed text when nothing is thrown, so a missing error shows up as an ordinary string
  // mismatch.
  static std::string Message(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  }
};

TEST_F(FailureTest, MalformedIndexesFailInitializeWithThePlace) {
  // The messages are compared in full because the place is part of them:
  // "bundles[0].assets[0].aliases[0]" counts from zero and leads to the bad value. Of the two
  // number cases, 1.5 is no integer, and 4294967296 is 2^32, one more than even an unsigned 32-bit
  // value can hold.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"bundles": [{"name": "text", "assets": [{"path": "Text/hello.txt"}]}, {"name": "x", "assets": [{"pa)",
       "OrvexAssetIndex: not a complete JSON document (malformed or cut short)"},
      {R"({"bundles": {"name": "text"}})", "OrvexAssetIndex: .bundles: expected an array, got an object"},
      {R"({"bundles": [{"name": 7}]})", "OrvexAssetIndex: bundles[0].name: expected a string, got a number"},
      {R"({"bundles": [{"assets": []}]})", "OrvexAssetIndex: bundles[0]: no \"name\""},
      {R"({"bundles": [{"name": "a", "assets": [{"path": "p", "aliases": [1]}]}]})",
       "OrvexAssetIndex: bundles[0].assets[0].aliases[0]: expected a string, got a number"},
      {R"({"bundles": [{"name": "a", "dependents": 1.5}]})",
       "OrvexAssetIndex: bundles[0].dependents: expected an integer, got a number"},
      {R"({"bundles": [{"name": "a", "dependents": 4294967296}]})",
       "OrvexAssetIndex: bundles[0].dependents: does not fit a 32-bit integer"},
      {R"([1, 2])", "OrvexAssetIndex: expected an object, got an array"},
  };
  for (const auto& c : cases) {
    DownloadIndex(c.json);
    EXPECT_EQ(Message([] { Assets::Initialize(); }), c.message) << c.json;
    // Nothing is registered from a document that fails to parse. In the first case the entry for
    // text is complete before the cut, and still the load finds nothing.
    EXPECT_EQ(Assets::Load<TextAsset>("Text/hello.txt"), nullptr) << "no index: nothing from bundles";
  }
  ExpectUsable();
}

TEST_F(FailureTest, AnIndexThatHoldsNothingLeavesTheIndexEmpty) {
  // No bytes, blank text and a JSON null are all treated as an empty index: one logged error and
  // no exception, unlike the malformed documents above.
  for (const char* json : {"", "  \n", "null"}) {
    DownloadIndex(json);
    std::vector<std::string> errors;
    EXPECT_NO_THROW(errors = LoggedErrors([] { Assets::Initialize(); }));
    EXPECT_EQ(Assets::Manifest::Registered("text"), nullptr);
    // Said, naming the file: a listed index that holds nothing hides every bundle.
    ASSERT_EQ(errors.size(), 1u) << json;
    // Start and end are checked apart because the folder between them depends on the machine.
    EXPECT_TRUE(errors[0].starts_with("The asset index OrvexAssetIndex is empty: ")) << errors[0];
    EXPECT_TRUE(errors[0].ends_with("/OrvexAssetIndex.json")) << errors[0];
  }
  // The same for an empty stored-file list.
  WriteText(Downloaded() / Orvex::LuaRuntime::StoredFilesName, "\n");
  auto errors = LoggedErrors([] { Assets::Initialize(); });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("The stored-file list OrvexStoredFiles is empty: ")) << errors[0];
  std::filesystem::remove(Downloaded() / Orvex::LuaRuntime::StoredFilesName);
  // Leaves out depends, scenes and dependents to check their defaults: two empty lists and 0. The
  // bundle must load all the same.
  DownloadIndex(R"({"bundles": [{"name": "text", "assets": [{"path": "Text/hello.txt"}]}]})");
  Assets::Initialize();
  const auto& text = Bundle("text");
  EXPECT_TRUE(text.depends.empty());
  EXPECT_TRUE(text.scenes.empty());
  EXPECT_EQ(text.dependents, 0);
  EXPECT_NE(Assets::Load<TextAsset>("Text/hello.txt"), nullptr);
}

TEST_F(FailureTest, DuplicateNamesEndInitializeAtThatPoint) {
  // This pair uses the key text a second time, and the message has to name that key.
  DownloadStoredFiles("text\ntext.bundle\n");
  EXPECT_EQ(Message([] { Assets::Initialize(); }), "An item with the same key has already been added. Key: text");

  // DownloadIndex also writes the stored-file list anew without the extra pair, so the duplicate
  // now comes from the index alone.
  DownloadIndex(R"({"bundles": [{"name": "text", "assets": [{"path": "Text/hello.txt"}]},
                               {"name": "text", "assets": [{"path": "Other.txt"}]},
                               {"name": "sound", "assets": [{"path": "Audio/Sound/click.wav"}]}]})");
  EXPECT_THROW(Assets::Initialize(), engine::DuplicateKeyException);
  EXPECT_NE(Assets::Manifest::Registered("text"), nullptr) << "bundles before the duplicate stay registered";
  // Entries are registered one by one in file order: text is in before its duplicate throws, and
  // sound, which comes after, is never reached.
  EXPECT_EQ(Assets::Manifest::Registered("sound"), nullptr);
  ExpectUsable();
}

TEST_F(FailureTest, MissingOrCorruptBundleFilesFailTheLoadOnly) {
  // A name the stored-file table lacks, a file that is not there, and a file that is not a zip.
  DownloadStoredFiles("", "text");
  Assets::Initialize();
  EXPECT_EQ(Message([] { Assets::Load<TextAsset>("Text/hello.txt"); }), "Can't Find AssetBundle By Bundle. [text]");
  // The count is raised before the file is found and a failed load does not take it back; the next
  // release pass brings it from 1 to 0.
  EXPECT_EQ(Bundle("text").referenceCount, 1) << "counted until released as usual";
  Assets::UnloadUnusedAssetBundles();
  EXPECT_EQ(Bundle("text").referenceCount, 0);

  DownloadStoredFiles("", "text", "gone.bundle");
  Assets::Initialize();
  EXPECT_THROW(Assets::Load<TextAsset>("Text/hello.txt"), engine::IOException);
  // Where it was looked for: the data folder's assets, then the installed game.
  const std::string gone = Message([] { Assets::Load<TextAsset>("Text/hello.txt"); });
  EXPECT_TRUE(gone.starts_with("The file of AssetBundle text is missing: looked for ")) << gone;
  EXPECT_NE(gone.find("/gone.bundle (data folder) and "), std::string::npos) << gone;
  EXPECT_TRUE(gone.ends_with("/gone.bundle (game folder)")) << gone;
  EXPECT_NE(Assets::Load<engine::Object>("Audio/Sound/click.wav"), nullptr) << "other bundles still load";

  // The text begins with the signature of a zip entry, so a look at the first bytes is not enough
  // to reject it; the failure comes from reading the archive.
  WriteText(Downloaded() / "text.bundle", "PK\x03\x04 this is no zip archive");
  DownloadStoredFiles("");
  Assets::Initialize();
  // Checks just that the file is named, leaving the rest of the wording free.
  EXPECT_NE(Message([] { Assets::Load<TextAsset>("Text/hello.txt"); }).find("text.bundle"), std::string::npos);
  ExpectUsable();
}

TEST_F(FailureTest, AFailedDependencyLeavesNoCountBehind) {
  DownloadStoredFiles("", "widgets", "gone.bundle");
  Assets::Initialize();
  // Here the missing file belongs to a dependency of views. All three counts must be 0 right after
  // the throw, with no release pass, unlike a bundle whose own file is missing, which stays at 1.
  EXPECT_THROW(Assets::Load<Node>("Login"), engine::IOException);
  for (const char* name : {"views", "widgets", "atlas"}) {
    EXPECT_EQ(Bundle(name).referenceCount, 0) << name;
    EXPECT_FALSE(Bundle(name).fileOpen()) << name;
  }
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(FailureTest, DependencyCyclesAndUnknownDependenciesFailTheOpen) {
  std::string index = ReadText(PackedGame() / "OrvexAssetIndex.json");
  // atlas -> views closes the loop views -> widgets -> atlas.
  const std::string atlas = "\"name\": \"atlas\"";
  const size_t at = index.find(atlas);
  ASSERT_NE(at, std::string::npos);
  // The search starts at the name of atlas, so it finds the empty list that follows it and not one
  // of an earlier bundle.
  const size_t depends = index.find("\"depends\": []", at);
  ASSERT_NE(depends, std::string::npos);
  std::string cyclic = index;
  // 13 is the length of "depends": [] with its quotes and the space, so exactly that text is
  // replaced.
  cyclic.replace(depends, 13, "\"depends\": [\"views\"]");
  DownloadIndex(cyclic);
  Assets::Initialize();
  // The chain begins with the bundle being opened and ends when that name comes up again, so the
  // same loop reads differently when entered through widgets below.
  EXPECT_EQ(Message([] { Assets::Load<Node>("Login"); }),
            "The asset index has a dependency cycle: views -> widgets -> atlas -> views");
  EXPECT_EQ(Message([] { Assets::Load<Node>("UI/Widgets/Button"); }),
            "The asset index has a dependency cycle: widgets -> atlas -> views -> widgets");
  for (const char* name : {"views", "widgets", "atlas"}) EXPECT_EQ(Bundle(name).referenceCount, 0) << name;
  EXPECT_NE(Assets::Load<TextAsset>("Text/hello.txt"), nullptr) << "bundles outside the cycle load";

  // Starts from the unedited index, so the position found earlier still fits.
  std::string unknown = index;
  unknown.replace(depends, 13, "\"depends\": [\"nowhere\"]");
  DownloadIndex(unknown);
  Assets::Initialize();
  // An unknown name is found when the chain is opened, not in Initialize, which has just accepted
  // this index.
  EXPECT_THROW(Assets::Load<Node>("Login"), engine::KeyNotFoundException);
  for (const char* name : {"views", "widgets", "atlas"}) EXPECT_EQ(Bundle(name).referenceCount, 0) << name;
  ExpectUsable();
}

TEST_F(FailureTest, AnInstanceOfAMarkedTemplateTheIndexLacksIsAKeyNotFound) {
  auto login = Assets::Load<Node>("Login");
  ASSERT_NE(login, nullptr);
  DownloadIndex(R"({"bundles": []})");
  // Initialize closes the bundle with its objects; a template detached from it keeps its marker.
  auto copy = engine::InstantiateDetached(*login);
  // The copy has to exist before this call, which destroys login. Its marker still holds the old
  // asset path, and the new index has no entry for it, so instantiating fails at the lookup.
  Assets::Initialize();
  EXPECT_THROW(Assets::InstantiatePrefab(*copy), engine::KeyNotFoundException);
}

}  // namespace
}  // namespace assets_test
