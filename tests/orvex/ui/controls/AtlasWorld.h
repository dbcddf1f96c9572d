#pragma once
// The atlas and sprite-component tests' world: the UI world of the engine tests (an overlay canvas over a 1280 x 720
// screen and an event system), built-in resources read from the fixture game (fixtures/game/Resources), and the log
// kept for inspection.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "orvex/assets/Assets.h"
#include "tests/engine/ui/UiWorld.h"

namespace controls_test {

inline std::string ResourcesFolder() { return std::string(ORVEX_TEST_DIR) + "/fixtures/game/Resources"; }

class AtlasWorld : public engine_ui_test::World {
 protected:
  void SetUp() override {
    engine_ui_test::World::SetUp();
    engine::Resources::set_root(ResourcesFolder());
    m_Log = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType type) {
      if (type != engine::LogType::Log) logged.push_back(text);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(m_Log);
    engine_ui_test::World::TearDown();
    engine::Resources::set_root(ResourcesFolder());
  }
  // A sprite of the built-in resources by file path ("Atlas/Icons.png#red"), as templates name it.
  static std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    return std::dynamic_pointer_cast<engine::Sprite>(engine::Resources::LoadFile(path, engine::Sprite::StaticType()));
  }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return Orvex::Assets::Load<T>(path);
  }
  size_t CountLogged(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : logged) n += l.find(part) != std::string::npos;
    return n;
  }

  std::vector<std::string> logged;  // warnings and errors

 private:
  engine::Log::Token m_Log = 0;
};

}  // namespace controls_test
