/*
 * Gives the locale tests one temporary resources folder per process, helpers to fill and read it,
 * and a log of locale events in arrival order. The folder and the snapshot of the initial locale
 * are function-local statics, built on first use. A global test environment takes the snapshot
 * before the first test runs, and the fixture points the engine at the folder before each of its
 * tests.
 */
#include "tests/orvex/locale/Support.h"

#include <cstddef>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/Player.h"
#include "orvex/assets/Assets.h"
#include "orvex/locale/Locale.h"

namespace locale_test {

namespace {

struct Folder {
  fs::path root;
  Folder() {
    root = fs::temp_directory_path() / ("orvex_locale_test_" + std::to_string(getpid()));
    // Process ids get reused, so a folder left behind by an earlier run is cleared before this one
    // is filled.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Folder() { fs::remove_all(root); }
};

Folder& F() {
  static Folder f;
  return f;
}

InitialLocaleState& Initial() {
  static InitialLocaleState state;
  return state;
}

struct CloseScenes : ::testing::Environment {
  void SetUp() override {
    Initial().hadLanguage = Orvex::Locale::language().has_value();
    Initial().tableWasEmpty = Orvex::Locale::currentTable().empty();
    Initial().titleText = std::string(Orvex::Locale::GetText("title"));
  }
  void TearDown() override {
    Orvex::Assets::UnloadAllAssetBundles();
    engine::Player::Reset();
  }
};
// Runs during static initialization, ahead of the tests. googletest owns the environment and
// deletes it.
const auto* g_CloseScenes = ::testing::AddGlobalTestEnvironment(new CloseScenes);

}  // namespace

const fs::path& ResourcesFolder() { return F().root; }
const InitialLocaleState& InitialLocale() { return Initial(); }

void WriteFile(const std::string& relativePath, const std::string& bytes) {
  const fs::path file = ResourcesFolder() / relativePath;
  fs::create_directories(file.parent_path());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller goes on to read it.
  std::ofstream(file, std::ios::binary) << bytes;
}

fs::path Fixture(const std::string& name) { return fs::path(ORVEX_TEST_DIR) / "fixtures" / name; }

bool InstallPackFixture() {
  const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
  // Tested before any copying, so a false result leaves the resources folder unchanged.
  if (!fs::exists(dejavu / "DejaVuSans.ttf") || !fs::exists(dejavu / "DejaVuSerif.ttf")) return false;
  fs::copy(Fixture("Resources"), ResourcesFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(dejavu / "DejaVuSans.ttf", ResourcesFolder() / "Fonts/en.ttf", fs::copy_options::overwrite_existing);
  fs::copy_file(dejavu / "DejaVuSerif.ttf", ResourcesFolder() / "Fonts/fr.ttf", fs::copy_options::overwrite_existing);
  return true;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Announcements::Announcements() {
  // Both handlers capture this, so the object must stay at its address until the destructor
  // removes them by token.
  m_Internal = Orvex::Locale::onInternalLocalized().Add([this] { m_Seen.push_back("internal"); });
  m_Public = Orvex::Locale::onLocalized().Add([this] { m_Seen.push_back("public"); });
}

Announcements::~Announcements() {
  Orvex::Locale::onInternalLocalized().Remove(m_Internal);
  Orvex::Locale::onLocalized().Remove(m_Public);
}

// Leaves the list empty, so each call returns just the events since the previous one.
std::vector<std::string> Announcements::Take() { return std::exchange(m_Seen, {}); }

void LocaleWorld::SetUp() { engine::Resources::set_root(ResourcesFolder().string()); }

void LocaleWorld::TearDown() {
  engine::Object::ProcessPendingDestroys();
  Orvex::Assets::UnloadAllAssetBundles();
}

}  // namespace locale_test
