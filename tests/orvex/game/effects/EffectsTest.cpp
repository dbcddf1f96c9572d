// The effect player and the small behaviours, on templates instantiated into the frame loop.
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/math/Random.h"
#include "engine/media/Camera.h"
#include "engine/media/LightmapSettings.h"
#include "engine/media/MediaTypes.h"
#include "orvex/game/effects/Effects.h"

namespace {

// Drives effect components on nodes copied from fixture prefabs or built by hand, stepping the
// frame loop by 1/60 s so that times and frame counts can be worked out beforehand. The fixture
// resets what the tests share through static calls: the player, the installed lightmaps and the
// log listener. Place makes a live copy of a prefab, and Part reaches a component on one of its
// named children. Tests then step frames or call a component directly and compare the parts before
// and after.
constexpr float kFrameTime = 1.0f / 60;

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::RegisterMediaTypes();
    RegisterParticleTypes();
    RegisterEffectsTypes();
    engine::Resources::set_root(std::string(ORVEX_TEST_DIR) + "/fixtures/resources");
    engine::LightmapSettings::set_lightmaps({});
    m_Log = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType type) {
      // Only errors and exceptions are kept, so an empty list says nothing about warnings or plain
      // messages.
      if (type == engine::LogType::Error || type == engine::LogType::Exception) errors.push_back(text);
    });
  }
  void TearDown() override {
    // The listener captured this, so it must go before the fixture object does; otherwise a later
    // log call would write into a destroyed vector.
    engine::Log::RemoveListener(m_Log);
    engine::LightmapSettings::set_lightmaps({});
    engine::Player::Reset();
  }
  std::shared_ptr<engine::Node> Place(const char* path) {
    auto prefab = engine::Resources::Load<engine::Node>(path);
    EXPECT_NE(prefab, nullptr) << path;
    return prefab ? engine::Instantiate(*prefab) : nullptr;
  }
  // The child must exist, since the result of Find is dereferenced at once. The returned pointer
  // does not own the component and must not be used after its node is destroyed.
  template <class T>
  static T* Part(const std::shared_ptr<engine::Node>& root, const char* child) {
    return root->Find(child)->GetComponent<T>();
  }

  std::vector<std::string> errors;
  engine::Log::Token m_Log = 0;
};

TEST_F(EffectsTest, PlayRestartsEveryPartOfTheEffect) {
  auto fx = Place("Effects/Spark");
  auto* effect = fx->GetComponent<EffectController>();
  EXPECT_TRUE(effect->loop());
  EXPECT_FLOAT_EQ(effect->duration(), 1.5f);
  auto* body = Part<engine::Animator>(fx, "Body");
  auto* glow = Part<engine::Animator>(fx, "Glow");
  auto* flash = Part<engine::Animation>(fx, "Flash");
  auto* tail = Part<engine::TrailRenderer>(fx, "Tail");
  auto* sparks = Part<engine::ParticleSystem>(fx, "Sparks");
  auto* dust = Part<Particle2DGraphic>(fx, "Dust");
  ASSERT_TRUE(body && glow && flash && tail && sparks && dust);
  EXPECT_EQ(effect->m_Animators[0].get(), body) << "template references point into the copy";

  // Half a second moves the parts off their starting values, so the zeros checked after Play prove
  // a restart rather than an untouched effect.
  engine::Player::StepFrames(30, kFrameTime);  // everything runs a while
  ASSERT_GT(sparks->time(), 0.4f);
  ASSERT_GT(dust->Emitter()->numParticles(), 0);
  const int trailClears = tail->clearCount(), flashPlays = flash->playCount();

  effect->Play();
  EXPECT_EQ(body->GetCurrentStateHash(0), 12);
  EXPECT_FLOAT_EQ(body->GetNormalizedTime(0), 0.0f);
  EXPECT_EQ(glow->GetCurrentStateHash(1), 22) << "the first layer that has the state";
  EXPECT_EQ(glow->GetCurrentStateHash(0), 21);
  EXPECT_EQ(flash->playCount(), flashPlays + 1);
  EXPECT_TRUE(flash->IsPlaying("flash"));
  EXPECT_EQ(tail->clearCount(), trailClears + 1);
  EXPECT_FLOAT_EQ(sparks->time(), 0.0f);
  EXPECT_TRUE(sparks->isPlaying());
  // No frame has run since Play, so a count of 0 shows that the old particles were cleared; the
  // emitter is playing but has had no time to emit.
  EXPECT_EQ(dust->Emitter()->numParticles(), 0);
  EXPECT_TRUE(dust->Emitter()->isPlaying());

  engine::Player::StepFrames(6, kFrameTime);
  EXPECT_NEAR(body->GetNormalizedTime(0), 0.05f, 1e-3f);  // 0.1 s of a 2 s state

  // Parts that are gone are skipped.
  engine::Object::DestroyImmediate(fx->Find("Sparks"));
  engine::Object::DestroyImmediate(fx->Find("Flash"));
  EXPECT_NO_THROW(effect->Play());
  EXPECT_TRUE(errors.empty());
}

// Play has to check the hashes of the live animators before it touches a part. Body comes first
// and has a hash, so checking and restarting one animator at a time would restart Body before
// failing on Glow; the unchanged counts rule that out.
TEST_F(EffectsTest, AnAnimatorWithoutItsHashFailsBeforeAnyPartRestarts) {
  auto fx = Place("Effects/Spark");
  auto* effect = fx->GetComponent<EffectController>();
  auto* body = Part<engine::Animator>(fx, "Body");
  auto* flash = Part<engine::Animation>(fx, "Flash");
  auto* tail = Part<engine::TrailRenderer>(fx, "Tail");
  engine::Player::StepFrames(10, kFrameTime);
  // Index 0 pairs Body with 12 and leaves index 1, Glow, without a partner, so the message must
  // name animator 1.
  effect->m_AnimatorStateNameHashList = {12};  // two animators, one hash
  const int bodyPlays = body->playCount(), flashPlays = flash->playCount(), clears = tail->clearCount();
  try {
    effect->Play();
    ADD_FAILURE() << "played";
  } catch (const engine::InvalidOperationException& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Spark"), std::string::npos) << what;
    EXPECT_NE(what.find("animator 1"), std::string::npos) << what;
  }
  EXPECT_EQ(body->playCount(), bodyPlays);
  EXPECT_EQ(flash->playCount(), flashPlays);
  EXPECT_EQ(tail->clearCount(), clears);

  // An animator that is gone needs no hash.
  engine::Object::DestroyImmediate(fx->Find("Glow"));
  EXPECT_NO_THROW(effect->Play());
  EXPECT_EQ(body->playCount(), bodyPlays + 1);
}

TEST_F(EffectsTest, StopFreezesAndClearsEveryPart) {
  auto fx = Place("Effects/Spark");
  auto* effect = fx->GetComponent<EffectController>();
  engine::Player::StepFrames(30, kFrameTime);
  auto* dust = Part<Particle2DGraphic>(fx, "Dust");
  const int particles = dust->Emitter()->numParticles();
  ASSERT_GT(particles, 0);
  // Stop treats the parts differently: animator speed drops to 0, the trail loses its points and
  // Sparks rewinds to time 0, while Dust only stops emitting and keeps its live particles.
  effect->Stop();
  EXPECT_FLOAT_EQ(Part<engine::Animator>(fx, "Body")->speed(), 0.0f);
  EXPECT_FALSE(Part<engine::Animation>(fx, "Flash")->isPlaying());
  EXPECT_EQ(Part<engine::TrailRenderer>(fx, "Tail")->positionCount(), 0);
  auto* sparks = Part<engine::ParticleSystem>(fx, "Sparks");
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_FLOAT_EQ(sparks->time(), 0.0f);
  EXPECT_FALSE(dust->Emitter()->isEmitting());
  EXPECT_EQ(dust->Emitter()->numParticles(), particles) << "stopped without clearing";
}

TEST_F(EffectsTest, AnimDelayHoldsTheAnimationForAFixedOrRandomTime) {
  struct Case {
    bool animator;  // else a legacy animation
    bool random;
    float delay;
  } cases[] = {{true, false, 0.5f}, {false, false, 0.25f}, {true, true, 0.8f}, {false, true, 0.4f}};
  for (const Case& c : cases) {
    engine::Player::Reset();
    engine::Random::InitState(42);
    // Seeding twice with 42 lets the test take the first draw and then leave the same one for the
    // component. This holds only while nothing else draws from the shared source before the
    // component starts.
    const float drawn = engine::Random::Range(0.0f, c.delay);  // what the shared source gives first
    engine::Random::InitState(42);
    auto n = engine::Node::Create("Delayed");
    engine::Behaviour* anim = c.animator ? static_cast<engine::Behaviour*>(n->AddComponent<engine::Animator>())
                                         : n->AddComponent<engine::Animation>();
    auto* delay = n->AddComponent<AnimDelay>();
    delay->m_DelayTime = c.delay;
    delay->m_RandomDelay = c.random;
    engine::Player::Step(kFrameTime);  // starts
    const float wait = c.random ? drawn : c.delay;
    EXPECT_FLOAT_EQ(delay->chosenDelay(), wait);
    EXPECT_GE(wait, 0.0f);
    EXPECT_LE(wait, c.delay);
    EXPECT_FALSE(anim->enabled());
    float t = 0;
    // Stops on the last frame that is still short of the wait; 1e-4 absorbs the rounding of the
    // summed frame times. For a delay of 0.25 s (15 frames) the loop runs 14 steps, to 0.233 s,
    // and the three frames after it reach 0.283 s, so the exact frame of the switch does not
    // matter.
    while (t + kFrameTime < wait - 1e-4f) {
      engine::Player::Step(kFrameTime);
      t += kFrameTime;
    }
    EXPECT_FALSE(anim->enabled()) << "still waiting at " << t;
    engine::Player::StepFrames(3, kFrameTime);
    EXPECT_TRUE(anim->enabled());
  }
  // Nothing to delay: nothing happens.
  auto bare = engine::Node::Create("Bare");
  auto* d = bare->AddComponent<AnimDelay>();
  d->m_DelayTime = 1;
  engine::Player::Step(kFrameTime);
  // -1 marks that no delay was chosen, which differs from a chosen delay of 0.
  EXPECT_FLOAT_EQ(d->chosenDelay(), -1.0f);
}

TEST_F(EffectsTest, AutoRemoveTakesItsNodeOnTheFrameAfterItsCounterPasses2000) {
  // The counter grows by one a frame and is compared before it grows. From 1990, eleven frames
  // bring it to 2001 and the twelfth removes the node; from 2001 the first frame does. INT_MAX
  // must also go on the first frame, so no increment may overflow ahead of the comparison.
  struct Case {
    int start;
    int lastAliveFrame;  // alive after this many frames, gone after one more
  } cases[] = {{0, 2001}, {1990, 11}, {2001, 0}, {INT_MAX, 0}};
  for (const Case& c : cases) {
    engine::Player::Reset();
    auto n = engine::Node::Create("Shot");
    n->AddComponent<AutoRemove>()->m_interval = c.start;
    if (c.lastAliveFrame > 0) engine::Player::StepFrames(c.lastAliveFrame, kFrameTime);
    EXPECT_FALSE(n->destroyed()) << c.start;
    engine::Player::Step(kFrameTime);
    EXPECT_TRUE(n->destroyed()) << c.start;
  }
}

TEST_F(EffectsTest, RenderQueueSetterCapturesOrRestoresTheQueues) {
  // Builds a detached template. The stored queues are set after the setter is added, so what the
  // tests look at happens when Instantiate makes the placed copy, without a frame being stepped.
  auto make = [](std::vector<int> queues, std::vector<std::int32_t> stored) {
    auto n = engine::Node::CreateDetached("Mesh");
    auto* r = n->AddComponent<engine::MeshRenderer>();
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (int q : queues) {
      auto m = std::make_shared<engine::Material>();
      m->set_renderQueue(q);
      mats.push_back(m);
    }
    r->set_sharedMaterials(mats);
    n->AddComponent<RenderQueueSetter>()->m_RenderQueues = std::move(stored);
    return n;
  };
  // Not set: the current queues are captured and nothing changes.
  auto a = make({2000, 3000}, {});
  auto placedA = engine::Instantiate(*a);
  auto* setterA = placedA->GetComponent<RenderQueueSetter>();
  EXPECT_EQ(setterA->m_RenderQueues, (std::vector<std::int32_t>{2000, 3000}));
  ASSERT_EQ(setterA->m_Materials.size(), 2u);
  EXPECT_EQ(setterA->m_Materials[1]->renderQueue(), 3000);

  // Set on the template: the shared materials get the stored queues.
  auto b = make({2000, 2000}, {2450, 3100});
  auto shared = b->GetComponent<engine::Renderer>()->sharedMaterials();
  // The copy uses the same material objects as the template, so its writes show through shared
  // although the copy itself is not kept.
  engine::Instantiate(*b);
  EXPECT_EQ(shared[0]->renderQueue(), 2450);
  EXPECT_EQ(shared[1]->renderQueue(), 3100);

  // A count that differs: an error naming the node, and nothing changes.
  auto c = make({2000, 2500}, {3000});
  auto sharedC = c->GetComponent<engine::Renderer>()->sharedMaterials();
  engine::Instantiate(*c);
  EXPECT_EQ(sharedC[0]->renderQueue(), 2000);
  EXPECT_EQ(sharedC[1]->renderQueue(), 2500);
  // The mismatch is logged, not thrown out of Instantiate. A count of one also shows that the two
  // earlier cases logged nothing.
  ASSERT_EQ(errors.size(), 1u);
  // The closing quote is left out, so the check holds whatever follows Mesh in the copy's name.
  EXPECT_NE(errors[0].find("RenderQueueSetter on 'Mesh"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("1 render queues for 2 materials"), std::string::npos) << errors[0];

  // No renderer: nothing at all.
  auto bare = engine::Node::Create("Bare");
  EXPECT_TRUE(bare->AddComponent<RenderQueueSetter>()->m_RenderQueues.empty());
}

TEST_F(EffectsTest, ASecondLitInstanceFindsTheLightmapsTheFirstInstalled) {
  auto existing = engine::Resources::LoadFile("Lightmaps/far1.png", engine::Texture::StaticType());
  ASSERT_NE(existing, nullptr);
  // far1 is already installed at 0; far0 is new.
  engine::LightmapSettings::set_lightmaps({{std::dynamic_pointer_cast<engine::Texture>(existing), nullptr}});
  auto first = Place("Effects/Lit");
  engine::Player::Step(kFrameTime);
  auto maps = engine::LightmapSettings::lightmaps();
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].lightmapColor, existing);
  EXPECT_EQ(maps[1].lightmapColor->name(), "far0");
  EXPECT_EQ(maps[1].lightmapDir->name(), "near0");
  auto* house = Part<engine::MeshRenderer>(first, "House");
  auto* tree = Part<engine::MeshRenderer>(first, "Tree");
  // The prefab's own indices are translated into the installed list: House uses far0, which was
  // appended at 1, and Tree uses far1, found at 0.
  EXPECT_EQ(house->lightmapIndex(), 1);
  EXPECT_EQ(tree->lightmapIndex(), 0);
  EXPECT_EQ(house->lightmapScaleOffset(), engine::Vector4(0.5f, 0.5f, 0, 0.5f));
  EXPECT_EQ(tree->lightmapScaleOffset(), engine::Vector4(0.25f, 0.25f, 0.75f, 0));

  auto second = Place("Effects/Lit");
  engine::Player::Step(kFrameTime);
  EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 2u) << "no lightmap added";
  EXPECT_EQ(Part<engine::MeshRenderer>(second, "House")->lightmapIndex(), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EffectsTest, LightmapEntriesAreCheckedBeforeAnythingIsInstalled) {
  auto prefab = engine::Resources::Load<engine::Node>("Effects/Lit");
  auto copy = engine::Instantiate(*prefab);
  auto* data = copy->GetComponent<PrefabLightmapData>();
  // Not started yet: break the second renderer entry.
  for (int bad : {2, -1}) {
    // The valid indices are 0 and 1, so 2 and -1 are the nearest values outside. Only the second
    // renderer is broken; House still at -1 shows that the first one was not applied before the
    // failure.
    data->m_RendererInfo[1]->lightmapIndex = bad;
    EXPECT_THROW(data->Start(), engine::ArgumentOutOfRangeException) << bad;
    EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
    EXPECT_EQ(Part<engine::MeshRenderer>(copy, "House")->lightmapIndex(), -1);
  }
  // Two entries naming the same new texture are appended twice: entries match only what was there.
  data->m_RendererInfo[1]->lightmapIndex = 1;
  data->m_LightmapInfo[1]->lightmapFar = data->m_LightmapInfo[0]->lightmapFar;
  data->Start();
  EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 2u);
  EXPECT_EQ(Part<engine::MeshRenderer>(copy, "Tree")->lightmapIndex(), 1);
}

TEST_F(EffectsTest, TroopPlaceholdersAreTheTemplatesNodesAndIndicesAreChecked) {
  auto troop = Place("Effects/Troop");
  auto* t = troop->GetComponent<TroopController>();
  ASSERT_EQ(t->count(), 2);
  EXPECT_EQ(t->GetPlaceHolder(0), troop->Find("Front"));
  EXPECT_EQ(t->GetPlaceHolder(1), troop->Find("Back"));
  for (int bad : {-1, 2, INT_MIN}) EXPECT_THROW(t->GetPlaceHolder(bad), engine::ArgumentOutOfRangeException) << bad;
  EXPECT_NE(troop->GetComponent<ActorHead>(), nullptr);
  EXPECT_EQ(engine::TypeInfo::Find("ActorHead"), &ActorHead::StaticType());
}

TEST_F(EffectsTest, TheMotionPlayerDrivesTheCharacterRuntime) {
  // Rendering is a static switch: it is on here so that drawCount can rise, and the last line
  // turns it off again.
  engine::Player::set_renderEnabled(true);
  auto cam = engine::Node::Create("Main Camera");
  cam->set_tag(engine::Camera::kMainCameraTag);
  cam->AddComponent<engine::Camera>();
  auto n = engine::Node::Create("Hero");
  n->transform()->set_position(engine::Vector3(3, 1, 0));
  auto* p = n->AddComponent<CharacterMotionPlayer>();
  const std::string model = R"({"canvasWidth": 512, "canvasHeight": 256, "textureCount": 2})";
  const std::string motion = R"({"duration": 0.5})";
  p->modelFile =
      std::make_shared<engine::TextAsset>("hero.model", std::vector<std::uint8_t>(model.begin(), model.end()));
  p->motionFile =
      std::make_shared<engine::TextAsset>("hero.motion", std::vector<std::uint8_t>(motion.begin(), motion.end()));
  auto tex0 = std::make_shared<engine::Texture>(4, 4), tex1 = std::make_shared<engine::Texture>(4, 4);
  p->textureFiles = {tex0, tex1};
  engine::Player::StepFrames(60, kFrameTime);  // one second: the 0.5 s motion starts twice
  ASSERT_NE(p->model, nullptr);
  EXPECT_EQ(p->model->textures(), (std::vector<std::shared_ptr<engine::Texture>>{tex0, tex1}));
  // Only the canvas width enters the matrix: 512 serves both axes and the height of 256 does not
  // appear.
  const engine::Matrix4x4 ortho = engine::Matrix4x4::Ortho(0, 512, 512, 0, -50, 50);
  EXPECT_EQ(p->canvasMatrix, ortho);
  // The order of the product matters: with the node at (3, 1, 0), swapping the two matrices would
  // give a different result.
  EXPECT_EQ(p->model->matrix(), n->transform()->localToWorldMatrix() * ortho);
  EXPECT_EQ(p->model->updateCount(), 60);
  EXPECT_EQ(p->motionMgr->startCount(), 2);
  EXPECT_EQ(p->model->drawCount(), 60);
  engine::Player::set_renderEnabled(false);
}

}  // namespace
