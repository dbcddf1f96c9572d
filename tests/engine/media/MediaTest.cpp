// Audio sources, renderers and their materials, mesh filters, animators, legacy animation,
// trails, particle systems and the 2D character runtime, driven through frames; and media
// components read from a template.
#include <gtest/gtest.h>

#include "engine/assets/TemplateReader.h"
#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/Camera.h"
#include "engine/media/CharacterAnimation.h"
#include "engine/media/LightmapSettings.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/media/TrailRenderer.h"

namespace {

using namespace engine;

// Player and the lightmap list are process-wide, so the fixture clears them around each test.
// Without that, nodes from one test would still be stepped in the next.
class Media : public ::testing::Test {
 protected:
  void SetUp() override { Player::Reset(); }
  // The lightmap list is emptied here because the last test expects to find it empty when it
  // starts.
  void TearDown() override {
    Player::Reset();
    LightmapSettings::set_lightmaps({});
  }
  static std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    // The clip carries no sample bytes. Its length is the number passed in, which is what the
    // timing checks below rely on.
    return AudioClip::FromBytes(name, {}, AudioClipLoadType::DecompressOnLoad, seconds);
  }
};

TEST_F(Media, AudioSourcePlaysStopsOverlapsAndAdvancesWithTheClock) {
  // This switch is static and covers all sources, so it is turned off again at the end; the next
  // test expects nothing to be logged until it asks.
  AudioSource::KeepPlayLogs(true);
  auto node = Node::Create("Speaker");
  auto* a = node->AddComponent<AudioSource>();
  auto* b = node->AddComponent<AudioSource>();  // several on one node
  EXPECT_NE(a, b);
  a->set_clip(Clip("theme", 1.0f));
  // Volume is clamped on the way in: 1.5 reads back as 1.
  a->set_volume(1.5f);
  EXPECT_FLOAT_EQ(a->volume(), 1.0f);
  a->Play();
  EXPECT_TRUE(a->isPlaying());
  Player::StepFrames(5, 0.1f);
  EXPECT_NEAR(a->time(), 0.5f, 1e-5f);
  // Pitch scales how fast the clip's time runs, so three frames of 0.1 s move it on by 0.6 s.
  a->set_pitch(2);
  Player::StepFrames(3, 0.1f);
  EXPECT_FALSE(a->isPlaying());  // 0.5 + 0.6 passes the end of a clip that does not loop
  a->set_loop(true);
  a->Play();
  // Pitch is still 2, so six frames advance 1.2 s. Playback began again from zero, and the 1 s
  // clip wraps once to leave 0.2.
  Player::StepFrames(6, 0.1f);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_NEAR(a->time(), 0.2f, 1e-4f);

  // One-shots need no clip set on the source, and the second does not cut off the first: both are
  // counted while they sound.
  b->PlayOneShot(Clip("hit", 0.3f), 0.5f);
  b->PlayOneShot(Clip("hit", 0.3f));
  EXPECT_EQ(b->oneShotCount(), 2);
  EXPECT_TRUE(b->isPlaying());
  // Four frames make 0.4 s, longer than either 0.3 s one-shot, so the source falls silent without
  // a Stop.
  Player::StepFrames(4, 0.1f);
  EXPECT_FALSE(b->isPlaying());
  // The size is asserted before the entries are indexed. Entries stand in call order, so index 0
  // is the one-shot played at half volume.
  ASSERT_EQ(b->playLog().size(), 2u);
  EXPECT_EQ(b->playLog()[0].action, AudioSource::Action::PlayOneShot);
  EXPECT_FLOAT_EQ(b->playLog()[0].volume, 0.5f);
  EXPECT_EQ(b->playLog()[0].clip, "hit");

  a->Stop();
  EXPECT_FALSE(a->isPlaying());
  a->set_clip(nullptr);
  a->Play();
  EXPECT_FALSE(a->isPlaying());  // no clip, nothing plays
  a->set_clip(Clip("theme", 1.0f));
  a->Play();
  a->set_enabled(false);
  EXPECT_FALSE(a->isPlaying());  // disabling stops it
  AudioSource::KeepPlayLogs(false);
}

TEST_F(Media, AudioSourcePlayLogIsKeptOnlyWhenAskedAndThenCapped) {
  auto node = Node::Create("Speaker");
  auto* a = node->AddComponent<AudioSource>();
  auto clip = Clip("click", 0.1f);
  for (int i = 0; i < 10; ++i) a->PlayOneShot(clip);
  EXPECT_TRUE(a->playLog().empty());  // off by default: a click per press never grows it
  AudioSource::KeepPlayLogs(true);
  // The Stop is the first entry logged. With capacity + 5 one-shots after it, capacity + 6 entries
  // compete for the log and the oldest six are dropped: the Stop and five one-shots. Only the
  // first one-shot has volume 0.25, so a front entry at 1.0 shows that it went too.
  a->Stop();
  for (std::size_t i = 0; i < AudioSource::kPlayLogCapacity + 5; ++i) a->PlayOneShot(clip, i == 0 ? 0.25f : 1.0f);
  // Turning the switch off ends recording but keeps what is already logged, which the checks below
  // read.
  AudioSource::KeepPlayLogs(false);
  ASSERT_EQ(a->playLog().size(), AudioSource::kPlayLogCapacity);
  // The oldest entries went first: the Stop and the first one-shots are gone.
  EXPECT_EQ(a->playLog().front().action, AudioSource::Action::PlayOneShot);
  EXPECT_FLOAT_EQ(a->playLog().front().volume, 1.0f);
}

TEST_F(Media, RendererMaterialInstanceIsItsOwnAndSharedStaysShared) {
  auto shared = std::make_shared<Material>("UI/Default");
  shared->set_name("Base");
  auto n1 = Node::Create("A");
  auto n2 = Node::Create("B");
  auto* r1 = n1->AddComponent<MeshRenderer>();
  auto* r2 = n2->AddComponent<MeshRenderer>();
  r1->set_sharedMaterial(shared);
  r2->set_sharedMaterial(shared);
  // The first call to material() copies the shared material and puts the copy in this renderer's
  // slot. From then on sharedMaterial() on the same renderer returns the copy too, while the other
  // renderer keeps the original.
  auto own = r1->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Base (Instance)");
  EXPECT_EQ(r1->material(), own);  // made once
  // Changes go to the copy only; the shared material must still report the default queue
  // afterwards.
  own->set_renderQueue(3100);
  own->SetTextureOffset(Material::kMainTex, Vector2(0.25f, -0.5f));
  EXPECT_EQ(shared->renderQueue(), Material::kDefaultRenderQueue);
  EXPECT_EQ(r2->sharedMaterial(), shared);
  EXPECT_EQ(r1->sharedMaterial(), own);
  EXPECT_EQ(own->GetTextureOffset("_MainTex"), Vector2(0.25f, -0.5f));

  // World bounds of a mesh under a scaled, moved node; no mesh gives a point at the node.
  auto mesh = std::make_shared<Mesh>();
  // The vertices span x -1 to 1, y 0 to 2 and z -1 to 1. Doubling x and then moving by 10 gives x
  // from 8 to 12 and leaves y and z alone.
  mesh->set_vertices({Vector3(-1, 0, -1), Vector3(1, 2, 1), Vector3(1, 0, -1)});
  mesh->set_triangles({0, 1, 2});
  n1->transform()->set_position({10, 0, 0});
  n1->transform()->set_localScale({2, 1, 1});
  auto* filter = n1->AddComponent<MeshFilter>();
  EXPECT_EQ(r1->bounds(), Bounds(Vector3(10, 0, 0), Vector3()));
  filter->set_sharedMesh(mesh);
  EXPECT_EQ(r1->bounds().min(), Vector3(8, 0, -1));
  EXPECT_EQ(r1->bounds().max(), Vector3(12, 2, 1));
  // The mesh follows the same rule as the material: the first read makes a private copy, and later
  // reads return that copy.
  auto own_mesh = filter->mesh();
  EXPECT_NE(own_mesh, mesh);
  EXPECT_EQ(own_mesh->vertexCount(), 3);
  EXPECT_EQ(filter->mesh(), own_mesh);
}

TEST_F(Media, AnimatorPlaysStatesByHashOnTheFirstLayerThatHasThem) {
  auto node = Node::Create("Fx");
  auto* anim = node->AddComponent<Animator>();
  auto state = [](const char* name, int layer, float length) {
    auto s = std::make_shared<AnimatorState>();
    s->name = name;
    s->layer = layer;
    s->length = length;
    return s;
  };
  // The two layers come from the states' own layer numbers, 0 and 1. Burst is listed before Glow,
  // which makes it the starting state of layer 1.
  anim->set_states({state("Idle", 0, 1), state("Burst", 1, 2), state("Glow", 1, 1)});
  const int burst = Animator::StringToHash("Burst");
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_FALSE(anim->HasState(0, burst));
  EXPECT_TRUE(anim->HasState(1, burst));
  EXPECT_EQ(anim->GetCurrentStateHash(1), Animator::StringToHash("Burst"));  // a layer starts in its first state
  // Layer -1 asks for a search through the layers; only layer 1 has Glow. The last argument starts
  // it halfway through.
  anim->Play(Animator::StringToHash("Glow"), -1, 0.5f);
  EXPECT_EQ(anim->GetCurrentStateHash(1), Animator::StringToHash("Glow"));
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(1), 0.5f);
  // Two frames add 0.5 s to a state 1 s long, so normalized time goes from 0.5 to 1.0.
  Player::StepFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(1), 1.0f);
  // Speed 0 freezes the state: the same two frames now add nothing.
  anim->set_speed(0);
  Player::StepFrames(2, 0.25f);
  EXPECT_FLOAT_EQ(anim->GetNormalizedTime(1), 1.0f);
  int before = anim->playCount();
  LogCapture quiet(true);
  anim->Play(12345);
  EXPECT_EQ(anim->playCount(), before);  // unknown: nothing changes
  EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash(std::string("Idle")));
  // State names are case-sensitive, since the hash differs for a different case.
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));

  auto* legacy = node->AddComponent<Animation>();
  auto clip = std::make_shared<AnimationClip>();
  clip->clipName = "spin";
  clip->length = 0.5f;
  legacy->m_Clips = {clip};
  // Play without a name starts the only clip in the list. Three frames of 0.2 s pass its 0.5 s
  // length, so it ends by itself.
  EXPECT_TRUE(legacy->Play());
  EXPECT_TRUE(legacy->IsPlaying("spin"));
  Player::StepFrames(3, 0.2f);
  EXPECT_FALSE(legacy->isPlaying());
  // Started again so that Stop is tried on a clip that is running.
  legacy->Play();
  legacy->Stop();
  EXPECT_FALSE(legacy->isPlaying());
}

TEST_F(Media, ParticleSystemResetToZeroThenPlayAndStop) {
  auto root = Node::Create("Effect");
  auto* ps = root->AddComponent<ParticleSystem>();
  auto child = Node::Create("Sparks", root.get());
  auto* sparks = child->AddComponent<ParticleSystem>();
  ps->emissionRate = 10;
  ps->startLifetime = 1;
  // 0.125 is exact in binary, so the sum is exactly 0.75 s. That earns 7.5 particles, of which 7
  // whole ones exist, and none has reached its 1 s lifetime yet.
  Player::StepFrames(6, 0.125f);  // played on awake, from the first frame
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 7);  // 10 a second for 0.75 s
  // The effect restart: simulate to 0 without children, restarting, then play.
  ps->Simulate(0, false, true);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_GT(sparks->time(), 0.0f);  // the child was left alone
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  // Emission counts from zero after the restart: 0.375 s at 10 a second gives 3.75, so 3
  // particles.
  Player::StepFrames(3, 0.125f);
  EXPECT_EQ(ps->particleCount(), 3);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // Stop ends emission at once, but the system counts as stopped only when no particle is left.
  // Nine frames make 1.125 s, which outlasts the 1 s lifetime.
  Player::StepFrames(9, 0.125f);
  EXPECT_TRUE(ps->isStopped());  // its particles have died
}

TEST_F(Media, TrailFollowsTheNodeForItsTimeAndClears) {
  auto node = Node::Create("Comet");
  auto* trail = node->AddComponent<TrailRenderer>();
  // The steps are 0.1 s, so 0.25 falls between two of them and the count does not hinge on
  // rounding.
  trail->set_time(0.25f);
  for (int i = 0; i < 6; ++i) {
    // The node moves before the step, so each frame records the new position. After six frames the
    // points at x = 3, 4 and 5 are 0.2, 0.1 and 0 s old and remain; x = 2 is 0.3 s old and is
    // gone. Points are ordered oldest first.
    node->transform()->set_position({static_cast<float>(i), 0, 0});
    Player::Step(0.1f);
  }
  EXPECT_EQ(trail->positionCount(), 3);  // the last 0.25 seconds
  EXPECT_EQ(trail->GetPosition(2), Vector3(5, 0, 0));
  EXPECT_EQ(trail->bounds().min(), Vector3(3, 0, 0));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Media, CharacterRuntimeLoopsOneMotion) {
  CharacterAnimation2D::init();
  EXPECT_TRUE(CharacterAnimation2D::initialized());
  std::string modelJson = R"({"canvasWidth": 512, "textureCount": 2})";
  std::string motionJson = R"({"duration": 0.5})";
  auto model =
      CharacterModel2D::loadModel(std::span(reinterpret_cast<const std::uint8_t*>(modelJson.data()), modelJson.size()));
  auto motion = CharacterMotion2D::loadMotion(
      std::span(reinterpret_cast<const std::uint8_t*>(motionJson.data()), motionJson.size()));
  EXPECT_FLOAT_EQ(model->getCanvasWidth(), 512);
  auto tex = std::make_shared<Texture>(4, 4);
  model->setTexture(1, tex);
  model->setTexture(5, tex);  // beyond the model's textures: ignored
  EXPECT_EQ(model->textures()[1], tex);
  MotionQueue2D queue;
  EXPECT_TRUE(queue.isFinished());
  for (int frame = 0; frame < 12; ++frame) {
    // The queue does not loop by itself: the caller must start the motion again once it has
    // finished. An empty queue counts as finished, which is what triggers the first start. Over
    // 1.2 s that makes two whole motions and a third still under way.
    if (queue.isFinished()) queue.startMotion(motion);
    queue.updateParam(*model);
    model->update();
    Player::Step(0.1f);
  }
  EXPECT_EQ(queue.startCount(), 3);  // 1.2 seconds of a 0.5-second motion
  EXPECT_EQ(model->updateCount(), 12);
  // A value of the wrong type is refused with an exception, not replaced by a default.
  std::string bad = R"({"canvasWidth": "wide"})";
  EXPECT_THROW(
      CharacterModel2D::loadModel(std::span(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size()), "m.json"),
      InvalidDataException);
}

TEST_F(Media, CharacterModelCountsOutsideTheirRangeAreRefused) {
  struct Case {
    const char* json;
    int textures;  // -1: refused with the key named
  };
  // 64 is the largest count accepted and 65 the first refused. Converting 1e300 to an integer is
  // undefined in C++, so the range has to be tested on the parsed number before any conversion.
  const Case cases[] = {{R"({"textureCount": 64})", 64},
                        {R"({"textureCount": 65})", -1},
                        {R"({"textureCount": 9999999921})", -1},
                        {R"({"textureCount": 1e300})", -1},
                        {R"({"textureCount": -1})", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string_view json = c.json;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
    if (c.textures >= 0) {
      EXPECT_EQ(CharacterModel2D::loadModel(bytes, "m.json")->textures().size(), static_cast<std::size_t>(c.textures));
      continue;
    }
    // Caught by hand because EXPECT_THROW cannot look at the message, which must name both the
    // source and the key. ADD_FAILURE is reached only when nothing was thrown.
    try {
      CharacterModel2D::loadModel(bytes, "m.json");
      ADD_FAILURE() << "accepted";
    } catch (const InvalidDataException& e) {
      EXPECT_NE(e.message().find("m.json: \"textureCount\""), std::string::npos) << e.message();
    }
  }
}

TEST_F(Media, MediaComponentsComeFromTemplatesAndSurviveCloning) {
  auto tmpl = TemplateReader::ReadTemplate(R"({
    "name": "Fx",
    "components": [
      {"type": "engine.Camera", "fields": {"m_Orthographic": true, "m_OrthographicSize": 3, "m_BackgroundColor": "#000000"}},
      {"type": "engine.AudioSource", "fields": {"volume": 0.25, "loop": true, "spatialBlend": 1, "maxDistance": 5}},
      {"type": "engine.Animator", "fields": {"m_States": [{"name": "Open", "length": 0.5}, {"name": "Loop", "layer": 1}]}},
      {"type": "engine.BoxCollider", "fields": {"m_Center": [0, 1, 0], "m_Size": [2, 2, 2], "m_IsTrigger": true}},
      {"type": "engine.TrailRenderer", "fields": {"m_Time": 0.75, "m_SortingOrder": 4}},
      {"type": "engine.ParticleSystem", "fields": {"loop": false, "duration": 2}}
    ]
  })",
                                           "Fx.prefab", nullptr);
  // The checks read the copy, so a field passes only if the reader set it and cloning carried it
  // over.
  auto copy = Instantiate(*tmpl);
  auto* cam = copy->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(cam->orthographic());
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 3);
  // The template's colour has six digits and no alpha; it reads as opaque.
  EXPECT_EQ(cam->backgroundColor(), Color(0, 0, 0, 1));
  auto* src = copy->GetComponent<AudioSource>();
  EXPECT_FLOAT_EQ(src->volume(), 0.25f);
  EXPECT_TRUE(src->loop());
  EXPECT_FLOAT_EQ(src->spatialBlend(), 1);
  auto* anim = copy->GetComponent<Animator>();
  EXPECT_EQ(anim->layerCount(), 2);
  // Open names no layer in the template and lands on layer 0.
  EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Open")));
  EXPECT_TRUE(anim->HasState(1, Animator::StringToHash("Loop")));
  EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger());
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->center(), Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(copy->GetComponent<TrailRenderer>()->time(), 0.75f);
  EXPECT_EQ(copy->GetComponent<TrailRenderer>()->sortingOrder(), 4);
  EXPECT_FALSE(copy->GetComponent<ParticleSystem>()->loop);
  EXPECT_EQ(tmpl->GetComponent<Camera>()->renderCount(), 0);
}

TEST_F(Media, LightmapListIsReadAsACopyAndInstalledWhole) {
  auto far = std::make_shared<Texture>(1, 1);
  auto list = LightmapSettings::lightmaps();
  EXPECT_TRUE(list.empty());
  // The getter returned a copy, so growing it leaves the installed list empty until set_lightmaps
  // replaces the whole.
  list.push_back({far, nullptr});
  EXPECT_TRUE(LightmapSettings::lightmaps().empty());
  LightmapSettings::set_lightmaps(list);
  ASSERT_EQ(LightmapSettings::lightmaps().size(), 1u);
  EXPECT_EQ(LightmapSettings::lightmaps()[0].lightmapColor, far);
}

}  // namespace
