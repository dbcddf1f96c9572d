/*
 * Gives the asset tests a clean player, known input paths and a component whose fields show what a
 * loader did. Fixtures derive from World, which resets the player on both sides of a test; an
 * override of SetUp calls World's first, and one of TearDown calls it last. TestPanel is declared
 * here but defined by the macro at the end of TemplateTest.cpp, so a test program using it must
 * link that file.
 */
#pragma once
// Shared by the asset tests: a component kind with every sort of field the template format
// reads, scratch folders, and a fresh world per test.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/math/Color.h"

namespace engine_assets_test {

class TestPanel : public engine::Behaviour {
  ENGINE_OBJECT(TestPanel, engine::Behaviour, "Test.Panel")
 public:
  std::string label;
  int count = 0;
  engine::Color tint = engine::Color::white();
  std::shared_ptr<engine::Sprite> icon;
  // Weak, so a panel that points at another node does not keep it alive.
  engine::WeakRef<engine::Node> button;
  engine::WeakRef<TestPanel> buttonPanel;
  std::vector<int> offsets;
  std::shared_ptr<engine::Material> material;
  // Counted by Awake and left out of Describe, so a file cannot set it.
  int awakes = 0;  // run-time

  void Awake() override { ++awakes; }
  static void Describe(engine::Descriptor<TestPanel>& d) {
    d.Field("label", &TestPanel::label)
        .Field("count", &TestPanel::count)
        .Field("tint", &TestPanel::tint)
        .Field("icon", &TestPanel::icon)
        .Field("button", &TestPanel::button)
        .Field("buttonPanel", &TestPanel::buttonPanel)
        .Field("offsets", &TestPanel::offsets)
        .Field("material", &TestPanel::material);
  }
};

inline std::string Fixture(const std::string& rel) { return std::string(ORVEX_TEST_DIR) + "/fixtures/" + rel; }

// A folder under the system's temporary folder, removed with the object.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    static int counter = 0;
    // The process id separates test programs running at once, and the counter separates objects
    // within one. With tag "readers" in process 42, the second folder made ends in
    // orvex_assets_readers_42_2.
    m_Path = std::filesystem::temp_directory_path() /
             ("orvex_assets_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // Process ids are reused, so a folder left by a crashed run could have this very name.
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
  }
  ~ScratchDir() {
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  std::string operator/(const std::string& rel) const { return (m_Path / rel).string(); }
  const std::filesystem::path& path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

class World : public ::testing::Test {
 protected:
  void SetUp() override { engine::Player::Reset(); }
  void TearDown() override { engine::Player::Reset(); }
};

}  // namespace engine_assets_test
