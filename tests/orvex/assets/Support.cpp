/*
 * Builds the world the asset tests run in. On first use the fixture game is packed into a
 * temporary folder, which is then shared by the whole test process and deleted at exit. Before
 * each test the downloaded folder is emptied and the runtime is pointed at it and at the packed
 * game; after each test the bundles are unloaded. Helpers let a test place downloaded files over
 * the installed ones and step frames.
 */
#include "tests/orvex/assets/Support.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Player.h"
#include "orvex/shell/LuaRuntime.h"
#include "orvex/shell/OrvexHelper.h"
#include "tests/support/FrameClock.h"
#include "tools/pack/Packer.h"

namespace assets_test {

namespace {

struct Folders {
  fs::path root, packed, data;
  // The process id keeps parallel test runs apart. A folder left by an earlier process with the
  // same id is removed before packing.
  Folders() {
    root = fs::temp_directory_path() / ("orvex_assets_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    packed = root / "game";
    data = root / "data";
    Orvex::Pack::WritePlan(Orvex::Pack::MakePlan(Fixture("game")), Fixture("game"), packed);
    fs::create_directories(data / "assets");
  }
  ~Folders() { fs::remove_all(root); }
};

// The static is built on the first call, so the packing is done once and its cost is not repeated
// for each test.
Folders& F() {
  static Folders f;
  return f;
}

// Closes the scenes while the engine is whole, rather than in the static destructors at exit.
struct CloseScenes : ::testing::Environment {
  void TearDown() override {
    Orvex::Assets::UnloadAllAssetBundles();
    engine::Player::Reset();
  }
};
// This initializer runs before main. GoogleTest takes ownership of the environment and calls its
// TearDown after the last test.
const auto* g_CloseScenes = ::testing::AddGlobalTestEnvironment(new CloseScenes);

}  // namespace

const fs::path& PackedGame() { return F().packed; }
const fs::path& DataFolder() { return F().data; }
fs::path Fixture(const std::string& name) { return fs::path(ORVEX_TEST_DIR) / "fixtures" / name; }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void AssetsWorld::SetUp() {
  // Downloads left by the previous test would otherwise replace installed files in this one.
  fs::remove_all(Downloaded());
  fs::create_directories(Downloaded());
  engine::Application::set_persistentDataPath(DataFolder().string());
  Orvex::LuaRuntime::SetFolders(Downloaded().string(), PackedGame().string());
  engine::Resources::set_root(Fixture("resources").string());
  // Initialize comes last, once both folders and the resource root are set.
  Orvex::Assets::Initialize();
}

void AssetsWorld::TearDown() {
  // Objects waiting to be destroyed go first, while the bundles they may have come from are still
  // loaded.
  engine::Object::ProcessPendingDestroys();
  Orvex::Assets::UnloadAllAssetBundles();
}

// The list holds two lines per entry, a name and then its file. For replaceName, a given
// replaceFile takes the place of the file, and an empty one drops the entry. Lines in extra need
// the same two-line form and their own line ends.
void AssetsWorld::DownloadStoredFiles(const std::string& extra, const std::string& replaceName,
                                      const std::string& replaceFile) {
  std::istringstream in(ReadText(PackedGame() / Orvex::LuaRuntime::StoredFilesName));
  std::string out;
  // A last name without a file line ends the loop and is not copied.
  for (std::string name, file; std::getline(in, name) && std::getline(in, file);) {
    if (!replaceName.empty() && name == replaceName) {
      if (replaceFile.empty()) continue;
      file = replaceFile;
    }
    out += name + "\n" + file + "\n";
  }
  WriteText(Downloaded() / Orvex::LuaRuntime::StoredFilesName, out + extra);
}

const Orvex::Assets::Manifest::Bundle& AssetsWorld::Bundle(const std::string& name) {
  const auto* b = Orvex::Assets::Manifest::Registered(name);
  // Throwing fails the test with the bundle's name instead of letting it go on with a null
  // pointer.
  if (!b) throw std::runtime_error("no bundle " + name + " in the index");
  return *b;
}

// Each call starts a new clock with steps of a sixtieth of a second.
void AssetsWorld::Frames(int n) { test_support::FrameClock(1.0f / 60.0f).Step(n); }

}  // namespace assets_test

// The shared test components of Support.h.
ENGINE_OBJECT_DEFINE(assets_test::Marker)
