// Description files as assets: templates name them by path and take their config once.
#include <gtest/gtest.h>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "orvex/game/particles/ParticleHosts.h"

namespace {

class ParticleTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    // The reader can only build particle components whose types are registered, so this comes
    // before any template is loaded.
    RegisterParticleTypes();
    engine::Resources::set_root(std::string(ORVEX_TEST_DIR) + "/fixtures/resources");
  }
  void TearDown() override { engine::Player::Reset(); }
};

TEST_F(ParticleTemplates, ATemplateWithoutItsOwnConfigTakesTheDescriptions) {
  // The loaded template is inspected directly, without an instance or a frame: the config must
  // already be filled in when loading returns.
  auto prefab = engine::Resources::Load<engine::Node>("Effects/FromFile");
  ASSERT_NE(prefab, nullptr);
  auto* g = prefab->GetComponent<Particle2DGraphic>();
  ASSERT_NE(g->effectConfig, nullptr);
  ASSERT_NE(g->configValues, nullptr);
  EXPECT_EQ(g->configValues->maxParticles, 20);       // 20.9 rounded down
  EXPECT_FLOAT_EQ(g->configValues->lifespan, 0.01f);  // raised from 0
  EXPECT_NE(g->configValues, g->effectConfig->config()) << "a copy, not the description's own";
  // The same path gives the same description; an instance keeps the config it was read with.
  auto copy = engine::Instantiate(*prefab);
  // The description is shared by pointer between the template and its instances, while each
  // component has configValues to play from.
  EXPECT_EQ(copy->GetComponent<Particle2DGraphic>()->effectConfig, g->effectConfig);
  EXPECT_EQ(copy->GetComponent<Particle2DGraphic>()->configValues->maxParticles, 20);

  auto own = engine::Resources::Load<engine::Node>("Effects/OwnConfig");
  ASSERT_NE(own, nullptr);
  // A template that carries its own values keeps them.
  EXPECT_EQ(own->GetComponent<Particle2DGraphic>()->configValues->maxParticles, 7);
}

TEST_F(ParticleTemplates, ATemplateNamingABadDescriptionFailsToLoadNamingTheFile) {
  // The message is checked as well as the type: it has to name both the description file and the
  // reason, since the caller only asked for the template.
  try {
    engine::Resources::Load<engine::Node>("Effects/Broken");
    // Reached only if the load did not throw, which would otherwise pass unnoticed.
    ADD_FAILURE() << "loaded";
  } catch (const engine::InvalidDataException& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Effects/broken.pex"), std::string::npos) << what;
    EXPECT_NE(what.find("not a decimal number"), std::string::npos) << what;
  }
}

}  // namespace
