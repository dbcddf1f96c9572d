// The scene and UI hosts in the frame loop, and the shared designer files drawn on a canvas.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/assets/Texture.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/math/Random.h"
#include "engine/render/CanvasPainter.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "orvex/game/particles/ParticleHosts.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60;

std::shared_ptr<Particle2DConfig> Burst(int count, float lifespan) {
  auto c = std::make_shared<Particle2DConfig>();
  c->maxParticles = count;
  c->lifespan = lifespan;
  c->lifespanVariance = 0;
  // Emission lasts 0.1 s and, without looping, does not start again, so the effect is over once
  // the particles from that window have lived out their lifespan.
  c->defaultDuration = 0.1f;
  c->isLooop = false;
  return c;
}

std::shared_ptr<engine::Material> TexturedMaterial(int w, int h) {
  auto m = std::make_shared<engine::Material>();
  m->set_mainTexture(std::make_shared<engine::Texture>(w, h));
  return m;
}

// Sets up a 200 by 200 screen with a root canvas, and offers one builder for each host: a graphic
// under the canvas and a system in the scene. Both builders fill in the fields before any
// Player::Step, because the first step starts the host and creates its emitter from them.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Random::InitState(11);
    engine::Canvas::SetScreenSize(200, 200);
    canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override { engine::Player::Reset(); }

  Particle2DGraphic* UiEmitter(std::shared_ptr<Particle2DConfig> config, bool autoRemove) {
    auto n = engine::Node::Create("ui-emitter");
    n->AddComponent<engine::RectTransform>();
    auto* g = n->AddComponent<Particle2DGraphic>();
    g->configValues = std::move(config);
    g->autoRemove = autoRemove;
    g->set_material(texture8);
    n->transform()->SetParent(canvas->transform(), false);
    // The returned pointer belongs to the node, so it is valid only as long as the node lives. A
    // test with autoRemove must not use it after the effect has ended.
    return g;
  }
  Particle2DSystem* SceneEmitter(std::shared_ptr<Particle2DConfig> config, bool autoRemove) {
    auto n = engine::Node::Create("scene-emitter");
    auto* s = n->AddComponent<Particle2DSystem>();
    s->configValues = std::move(config);
    s->autoRemove = autoRemove;
    s->meshRenderer()->set_sharedMaterial(texture8);
    return s;
  }

  std::shared_ptr<engine::Node> canvas;
  // Emitters hold their material weakly, so the fixture keeps this one alive for the whole test.
  std::shared_ptr<engine::Material> texture8 = TexturedMaterial(8, 8);
};

TEST_F(HostTest, AutoRemoveDestroysTheNodeInTheFrameItsLastParticleDies) {
  for (bool ui : {false, true}) {
    SCOPED_TRACE(ui ? "ui host" : "scene host");
    Particle2D* emitter = nullptr;
    // A weak reference turns false when the node is destroyed, so the loop below can watch for
    // removal without keeping the node alive itself.
    engine::WeakRef<engine::Node> node;
    if (ui) {
      auto* g = UiEmitter(Burst(3, 0.5f), true);
      node.set(g->node());
    } else {
      auto* s = SceneEmitter(Burst(3, 0.5f), true);
      node.set(s->node());
    }
    engine::Player::Step(kDt);  // start: Init and play
    emitter = ui ? node.get()->GetComponent<Particle2DGraphic>()->Emitter()
                 : node.get()->GetComponent<Particle2DSystem>()->Emitter();
    ASSERT_NE(emitter, nullptr);
    int lastAliveFrame = 0, frames = 0;
    while (node && frames < 200) {
      ++frames;
      // Read before the step, since the step may destroy the node and the emitter with it.
      const bool had = emitter->numParticles() > 0;
      engine::Player::Step(kDt);
      // A frame counts as alive if it began with particles, so the frame in which the last one
      // dies still counts. If that is frame 30, lastAliveFrame is 30 and the loop must end with
      // frames at 30; removal one frame late would end it at 31.
      if (had) lastAliveFrame = frames;
    }
    EXPECT_FALSE(node) << "node kept";
    // Gone at the end of the frame whose update saw the last particle die.
    EXPECT_EQ(frames, lastAliveFrame);
  }
}

TEST_F(HostTest, DelayPlayWaitsScaledGameTime) {
  auto* s = SceneEmitter(Burst(10, 1), false);
  // A one-shot burst starting at 0.5 s would stop emitting at about 0.6 s, before the last check
  // at 0.68 s. Looping keeps isPlaying true until then.
  s->configValues->isLooop = true;
  s->delayPlay = 0.5f;
  engine::Player::Step(kDt);
  ASSERT_NE(s->Emitter(), nullptr);
  EXPECT_FALSE(s->Emitter()->isPlaying());
  // With the first step this makes 21 frames, 0.35 s, still short of the delay. The next 20 bring
  // it to 41 frames, about 0.68 s, which is past it.
  for (int i = 0; i < 20; ++i) engine::Player::Step(kDt);
  EXPECT_FALSE(s->Emitter()->isPlaying());
  for (int i = 0; i < 20; ++i) engine::Player::Step(kDt);
  EXPECT_TRUE(s->Emitter()->isPlaying());
  EXPECT_GT(s->Emitter()->numParticles(), 0);
  // The mesh filter shares the emitter's mesh object, so vertices rewritten by the emitter reach
  // the renderer without being assigned again.
  EXPECT_EQ(s->meshFilter()->sharedMesh(), s->Emitter()->mesh());
}

TEST_F(HostTest, TheGraphicAdvancesOncePerFrameEvenWhenRebuilt) {
  auto looping = Burst(100, 10);
  looping->isLooop = true;
  looping->startSize = looping->endSize = 8;
  looping->startSizeVariance = looping->endSizeVariance = 0;
  auto* g = UiEmitter(looping, false);
  engine::Player::Step(kDt);
  for (int i = 0; i < 10; ++i) {
    g->set_color({1, 1, 1, 0.5f + 0.01f * i});  // a colour change rebuilds the graphic every frame
    engine::Player::Step(kDt);
  }
  ASSERT_GT(g->Emitter()->numParticles(), 0);
  // With a life of 10 s nothing dies during the test, so no particle is moved between slots and
  // slot 0 still holds the first one emitted.
  const auto& oldest = g->Emitter()->particles()[0];
  // Emitted in the first frame, advanced once per frame since.
  EXPECT_NEAR(oldest.currentTime, 11 * kDt, 1e-4);
  // The canvas renderer holds the emitter's own mesh, not a copy.
  EXPECT_EQ(g->canvasRenderer()->sharedMesh(), g->Emitter()->mesh());
  g->Stop(true);
  // The renderer has to let go of the mesh within Stop itself; no step runs between the call and
  // this check.
  EXPECT_EQ(g->canvasRenderer()->sharedMesh(), nullptr);
  EXPECT_EQ(g->Emitter()->numParticles(), 0);
}

TEST_F(HostTest, ADestroyedMaterialCountsAsUnset) {
  auto* s = SceneEmitter(Burst(5, 1), false);
  auto material = TexturedMaterial(8, 8);
  // The material set on the host is a separate one from the fixture's, so destroying it leaves the
  // shared one intact.
  s->set_material(material);
  engine::Player::Step(kDt);
  ASSERT_NE(s->Emitter(), nullptr);
  // The local pointer still holds the memory, but the engine object is dead from here on. The host
  // has to test for life, not only for null, to report no material below.
  engine::Object::DestroyImmediate(material.get());
  EXPECT_EQ(s->material(), nullptr);
  // Count and age are taken after the material died, so the steps below are compared with a state
  // that no later frame may change.
  const int count = s->Emitter()->numParticles();
  const float age = count ? s->Emitter()->particles()[0].currentTime : 0;
  for (int i = 0; i < 5; ++i) engine::Player::Step(kDt);  // nothing advances without a live material
  EXPECT_EQ(s->Emitter()->numParticles(), count);
  if (count) EXPECT_FLOAT_EQ(s->Emitter()->particles()[0].currentTime, age);
}

std::string ReadFile(const fs::path& p) {
  // Binary mode matters because the same helper reads the PNG files, whose bytes must arrive
  // unaltered.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each designer file with its texture on a UI graphic, blended as the file says, at a fixed seed.
TEST_F(HostTest, TheSharedDescriptionsDrawAsTheirReferenceImages) {
  const fs::path dir = fs::path(ORVEX_SHARED_DATA) / "particles";
  if (!fs::exists(dir)) GTEST_SKIP() << "shared particle descriptions not found at " << dir;
  // With this variable set, the test writes the reference images instead of comparing with them,
  // and reports itself as skipped at the end.
  const bool update = std::getenv("ORVEX_UPDATE_GOLDEN") != nullptr;
  for (const char* name : {"drugs", "fire", "jellyfish", "sun"}) {
    SCOPED_TRACE(name);
    // Each effect gets a reset player and the same seed, so its picture does not depend on which
    // effects were drawn before it.
    engine::Player::Reset();
    engine::Random::InitState(2027);
    engine::Canvas::SetScreenSize(160, 160);
    auto root = engine::Node::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    // A dark background stretched over the whole canvas by its anchors gives the blend modes
    // something to mix with, so a wrong blend factor shows in the picture.
    auto bg = engine::Node::Create("bg");
    auto* bgRect = bg->AddComponent<engine::RectTransform>();
    bgRect->set_anchorMin({0, 0});
    bgRect->set_anchorMax({1, 1});
    bg->AddComponent<engine::Image>()->set_color({0.05f, 0.05f, 0.1f, 1});
    bg->transform()->SetParent(root->transform(), false);

    const std::string text = ReadFile(dir / (std::string(name) + ".pex"));
    const auto description = ParticleDescriptionAsset::Read(std::string(name) + ".pex", text);
    auto material = std::make_shared<engine::Material>();
    const std::string png = ReadFile(dir / (std::string(name) + "_particle.png"));
    material->set_mainTexture(engine::Texture::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), std::string(name) + "_particle.png"));
    auto blend = [&](const char* element) {
      const auto at = text.find(std::string("<") + element + " value=\"");
      // Skips past the opening bracket, the element name and the eight characters of the value
      // attribute up to its quote, 1 + 8 = 9 beyond the name, and reads the number there. An
      // element that is absent gives -1.
      return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(element) + 9);
    };
    // The file stores its blend factors as numbers; GetBlendFunc turns them into the values the
    // material expects.
    material->set_srcBlend(PexConfig::GetBlendFunc(blend("blendFuncSource")));
    material->set_dstBlend(PexConfig::GetBlendFunc(blend("blendFuncDestination")));

    auto n = engine::Node::Create(name);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->set_sizeDelta({10, 10});
    auto* g = n->AddComponent<Particle2DGraphic>();
    g->effectConfig = description;
    g->OnAfterDeserialize();  // what the template reader does after reading the fields
    g->set_material(material);
    n->transform()->SetParent(root->transform(), false);
    n->transform()->set_localScale({0.25f, 0.25f, 1});

    int frame = 0;
    for (float at : {0.5f, 2.0f}) {
      // The frame counter carries over between the two times: 0.5 s is frame 30 and 2 s is frame
      // 120, so the second picture shows the same run 90 frames later. Adding 0.5 before the cast
      // rounds to the nearest frame.
      while (frame < static_cast<int>(at * 60 + 0.5f)) {
        engine::Player::Step(kDt);
        ++frame;
      }
      ASSERT_GT(g->Emitter()->numParticles(), 0);
      const engine::PixelBuffer image = engine::CanvasPainter::PaintScreen();
      const fs::path golden =
          fs::path(ORVEX_TEST_DIR) / "golden" / (std::string(name) + "_" + std::to_string(frame) + ".png");
      if (update) {
        fs::create_directories(golden.parent_path());
        image.WritePng(golden.string());
        continue;
      }
      const engine::PixelBuffer reference = engine::PixelBuffer::LoadPng(golden.string());
      // A negative result means the sizes differ, and comparing pixels would then make no sense,
      // so the test stops here. Equal sizes go on to the count, where at 160 by 160 at most 256
      // pixels may differ by more than the tolerance of 12.
      ASSERT_GE(image.MaxDifference(reference), 0) << "size differs from " << golden;
      // Float rounding may move an edge pixel between builds; the picture itself must not change.
      EXPECT_LE(image.CountDifferent(reference, 12), image.width() * image.height() / 100) << golden;
    }
  }
  // A run that only wrote images has compared nothing, so it must not be reported as passed.
  if (update) GTEST_SKIP() << "reference images written";
}

}  // namespace
