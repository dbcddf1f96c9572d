// The emitter alone, with the shared random source seeded: emission, aging, motion and drawing.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "engine/assets/Texture.h"
#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/math/Random.h"
#include "orvex/game/particles/Particle2D.h"

namespace {

using engine::Vector3;

// A config with no randomness at all unless a test adds some.
std::shared_ptr<Particle2DConfig> Still(int maxParticles, float lifespan) {
  auto c = std::make_shared<Particle2DConfig>();
  c->maxParticles = maxParticles;
  c->lifespan = lifespan;
  // All variances are zero, so the particles of one test share the same lifespan and size, and
  // expected counts, positions and colours can be written as exact numbers. A test that wants
  // spread sets a variance on the returned config itself.
  c->lifespanVariance = 0;
  c->startSizeVariance = c->endSizeVariance = 0;
  c->emitAngleVariance = 0;
  c->speed = 0;
  c->speedVariance = 0;
  return c;
}

// The size of the texture matters more than its pixels: an emitter divides particle sizes by the
// texture's width.
std::shared_ptr<engine::Material> Textured(int w, int h) {
  auto m = std::make_shared<engine::Material>();
  m->set_mainTexture(std::make_shared<engine::Texture>(w, h));
  return m;
}

// Each test starts and ends with a reset player and the same random seed, so no test inherits
// scene state or a random sequence from the one before it.
class EmitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Player::Reset();
    engine::Random::InitState(7);
  }
  void TearDown() override { engine::Player::Reset(); }
  Particle2D e;
  // Emitters hold their material weakly: the test keeps it alive.
  std::shared_ptr<engine::Material> texture8 = Textured(8, 8);
};

TEST_F(EmitterTest, EmitsAtItsRateAndKeepsTheLivingPacked) {
  e.Init(nullptr, true);
  e.SetParticle2DConfigVO(Still(16, 2), false);
  // Setting the config derives the rate from it: 16 slots over a 2 s life give 8 particles per
  // second.
  EXPECT_FLOAT_EQ(e.emissionRate, 8);  // capacity / lifespan
  // 1/64 s frames add up exactly: one particle every 1/8 s, none dying within the second.
  for (int i = 0; i < 64; ++i) e.AdvanceTime(1.0f / 64);
  EXPECT_EQ(e.numParticles(), 8);
  // Living particles occupy slots 0 to numParticles() - 1 without gaps, so a dead one inside that
  // range would show here as an age at or past its total time.
  for (int i = 0; i < e.numParticles(); ++i) EXPECT_LT(e.particles()[i].currentTime, e.particles()[i].totalTime);
}

TEST_F(EmitterTest, AParticleWithoutLifeIsNeverAlive) {
  auto c = Still(10, 1);
  c->lifespan = -1;  // below the description readers' floor, as a template may set it
  e.Init(nullptr, true);
  e.SetParticle2DConfigVO(c, false);
  // Three seconds of frames try the emission path, and Populate below tries the direct one. Both
  // have to refuse a particle whose total time is not positive.
  for (int i = 0; i < 30; ++i) e.AdvanceTime(0.1f);
  EXPECT_EQ(e.numParticles(), 0);
  e.Populate(5);
  EXPECT_EQ(e.numParticles(), 0);
}

TEST_F(EmitterTest, PopulateAddsOnlyWhatFitsAndNothingForNegativeCounts) {
  e.Init(nullptr, false);
  e.SetParticle2DConfigVO(Still(10, 5), false);
  e.Populate(4);
  EXPECT_EQ(e.numParticles(), 4);
  // Only 6 of the 10 slots are free at this point, so a request for 25 adds 6 and drops the rest.
  e.Populate(25);
  EXPECT_EQ(e.numParticles(), 10);
  Particle2D other;
  other.Init(nullptr, false);
  other.SetParticle2DConfigVO(Still(10, 5), false);
  other.Populate(-3);
  EXPECT_EQ(other.numParticles(), 0);
}

TEST_F(EmitterTest, StopLetsParticlesFinishAndCompletesOnceOrClearsAtOnce) {
  int completions = 0;
  e.OnComplete = [&] { ++completions; };
  e.material = texture8;
  e.Init(nullptr, true);
  auto c = Still(4, 1);
  c->lifespanVariance = 0.5f;
  e.SetParticle2DConfigVO(c, false);
  // 30 frames of 0.05 s are 1.5 s, longer than the mean life of 1 s, so births and deaths are both
  // under way when emission stops.
  for (int i = 0; i < 30; ++i) e.AdvanceTime(0.05f);
  ASSERT_GT(e.numParticles(), 0);
  // Stop(false) ends emission only; the living particles go on aging in AdvanceTime until none is
  // left, and that is when OnComplete runs.
  e.Stop(false);
  EXPECT_FALSE(e.isEmitting());
  // The limit of 100 frames is 5 s, well past any life this config can give, so a particle that
  // never dies fails the test instead of hanging it.
  int frames = 0;
  while (e.numParticles() > 0 && frames++ < 100) e.AdvanceTime(0.05f);
  EXPECT_EQ(e.numParticles(), 0);
  EXPECT_EQ(completions, 1);
  // More frames with an empty emitter show that completion is reported when the last particle
  // dies, not on each frame that finds none.
  for (int i = 0; i < 10; ++i) e.AdvanceTime(0.05f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(e.isOver());

  // An emitter that has completed can be played again, and it emits anew without another Init or
  // config.
  e.Play();
  for (int i = 0; i < 10; ++i) e.AdvanceTime(0.05f);
  ASSERT_GT(e.numParticles(), 0);
  e.Stop(true);
  EXPECT_EQ(e.numParticles(), 0);
  // Stop(true) has to collapse the quads in the mesh too, or the cleared particles would stay on
  // screen. Only x and y are compared, because each slot keeps its own depth in z.
  for (const auto& v : e.mesh()->vertices()) EXPECT_EQ(v.x == 0 && v.y == 0, true);
}

TEST_F(EmitterTest, ADeathMovesTheLastLivingParticleIntoTheFreedSlot) {
  e.material = texture8;
  e.Init(nullptr, false);
  e.SetParticle2DConfigVO(Still(3, 10), false);
  e.Populate(3);
  ASSERT_EQ(e.numParticles(), 3);
  const float lastTotal = e.particles()[2].totalTime;
  // Kill slot 0 by hand: the last one takes its place and the last slot's quad collapses.
  const_cast<Particle2D::PDParticle&>(e.particles()[0]).currentTime = e.particles()[0].totalTime;
  // A step of zero ages nothing but still runs the death check and rebuilds the quads, so the only
  // change is the one made by hand above.
  e.AdvanceTime(0);
  EXPECT_EQ(e.numParticles(), 2);
  EXPECT_FLOAT_EQ(e.particles()[0].totalTime, lastTotal);
  // Slot 2 owns vertices 2 * 4 = 8 up to 11. With x and y all zero the quad has no area and draws
  // nothing.
  for (int j = 8; j < 12; ++j) EXPECT_EQ(e.vertices()[j].x == 0 && e.vertices()[j].y == 0, true);
}

TEST_F(EmitterTest, RadialParticlesGoFromTheMaximumToTheMinimumRadius) {
  auto c = Still(1, 1);
  c->emitterType = Particle2DEmitterType::RADIAL;
  c->maxRadius = 100;
  c->minRadius = 10;
  c->rotatePerSecond = 1;
  e.Init(nullptr, false);
  e.SetParticle2DConfigVO(c, false);
  // Init was given false, so nothing is emitted until Play is called.
  e.Play();
  e.AdvanceTime(0.25f);  // emitted and advanced by the frame's time
  ASSERT_EQ(e.numParticles(), 1);
  // The radius shrinks evenly over the life: (100 - 10) / 1 s is 90 per second, so after 0.25 s it
  // is 77.5.
  EXPECT_NEAR(e.particles()[0].emitRadius, 100 - 90 * 0.25f, 1e-3);
  // Three more frames bring the age to 4 * 0.25 = 1 s, the whole lifespan, where the radius should
  // have just reached the minimum.
  for (int i = 0; i < 3; ++i) e.AdvanceTime(0.25f);
  const auto& p = e.particles()[0];
  EXPECT_NEAR(p.emitRadius, 10, 1e-3);
  // The distance from the origin equals the radius at every angle, so this check does not depend
  // on how far the particle has rotated.
  EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-3);
}

TEST_F(EmitterTest, GravityAloneFollowsTheIntegratorsClosedForm) {
  // One slot with a life of 100 s keeps the same particle in slot 0 for the whole run.
  auto c = Still(1, 100);
  c->gravityX = 0;
  c->gravityY = -100;
  e.Init(nullptr, true);
  e.SetParticle2DConfigVO(c, false);
  const float dt = 1.0f / 64;
  const int frames = 40;
  for (int i = 0; i < frames; ++i) e.AdvanceTime(dt);
  ASSERT_EQ(e.numParticles(), 1);
  // Velocity first, then position: y_n = g dt^2 n (n + 1) / 2.
  const auto& p = e.particles()[0];
  EXPECT_NEAR(p.velocityY, -100 * dt * frames, 1e-3);
  // With 40 frames of 1/64 s this is -100 * 820 / 4096, about -20.02. The continuous formula g t^2
  // / 2 would give about -19.53, so the tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(p.y, -100 * dt * dt * frames * (frames + 1) / 2, 1e-2);
  EXPECT_FLOAT_EQ(p.x, 0);
}

TEST_F(EmitterTest, SimulationSpaceDecidesWhetherParticlesFollowAMovingNode) {
  // Space 0 simulates in the world and space 1 in the node's own coordinates.
  for (int space : {0, 1}) {
    SCOPED_TRACE(space);
    auto node = engine::Node::Create("emitter");
    node->transform()->set_position({100, 0, 0});
    Particle2D em;
    em.material = texture8;
    em.simulationSpace = space;
    em.Init(node->transform(), false);
    em.SetParticle2DConfigVO(Still(1, 100), false);
    em.Populate(1);
    em.AdvanceTime(0);
    // Vertices are local to the node in both spaces, so they are compared after conversion to
    // world positions. In space 0 the emitter has to shift its local vertices by -100 when the
    // node moves by +100.
    const Vector3 before = node->transform()->TransformPoint(em.vertices()[0]);
    node->transform()->set_position({200, 0, 0});
    em.AdvanceTime(0);
    const Vector3 after = node->transform()->TransformPoint(em.vertices()[0]);
    if (space == 0)
      EXPECT_NEAR(after.x, before.x, 1e-3);  // left where emitted
    else
      EXPECT_NEAR(after.x, before.x + 100, 1e-3);  // carried along
  }
}

TEST_F(EmitterTest, PrewarmStartsALoopingEffectMidLife) {
  e.Init(nullptr, true);
  // The third argument asks for prewarming: the emitter already holds living particles before the
  // first AdvanceTime, while the cold one below, set up the same way without it, has none.
  e.SetParticle2DConfigVO(Still(50, 2), true);
  EXPECT_GT(e.numParticles(), 10);
  Particle2D cold;
  cold.Init(nullptr, true);
  cold.SetParticle2DConfigVO(Still(50, 2), false);
  EXPECT_EQ(cold.numParticles(), 0);
}

TEST_F(EmitterTest, DrawsQuadsSizedByTheTextureWithTintedEightBitColours) {
  auto c = Still(1, 1);
  c->startSize = 32;
  c->endSize = 8;
  c->startColor = {1, 0.5f, 0.25f, 1};
  c->endColor = {1, 0.5f, 0.25f, 1};
  c->enableEndRotation = false;
  const auto wide = Textured(16, 8);
  e.material = wide;
  e.color = {0.5f, 1, 1, 0.5f};
  e.Init(nullptr, false);
  e.SetParticle2DConfigVO(c, false);
  e.Populate(1);
  // Pinning the particle to age 0, the origin and its starting scale makes the corners below
  // exact, whatever values Populate gave it.
  auto& p = const_cast<Particle2D::PDParticle&>(e.particles()[0]);
  p.currentTime = 0;
  p.x = p.y = 0;
  p.scale = 32.0f / 16;  // startSize / texture width
  // The scale changes by (8 - 32) / 16 = -1.5 per second over the life of 1 s.
  EXPECT_FLOAT_EQ(e.particles()[0].scaleDelta, (8.0f - 32.0f) / 1 / 16);
  e.AdvanceTime(0);
  // Half extents: 16 * 0.5 * 2 wide, 8 * 0.5 * 2 tall; corners top-left, bottom-left, bottom-right, top-right.
  EXPECT_EQ(e.vertices()[0], (Vector3{-16, 8, 0}));
  EXPECT_EQ(e.vertices()[1], (Vector3{-16, -8, 0}));
  EXPECT_EQ(e.vertices()[2], (Vector3{16, -8, 0}));
  EXPECT_EQ(e.vertices()[3], (Vector3{16, 8, 0}));
  // Start colour times emitter colour, rounded to bytes: red 1 * 0.5 and green 0.5 * 1 both give
  // 127.5, so 128; blue 0.25 gives 63.75, so 64; alpha 1 * 0.5 gives 128.
  EXPECT_EQ(e.colors()[0], (engine::Color32{128, 128, 64, 128}));

  // Life colours multiply in at currentTime / totalTime; without a gradient they are skipped.
  c->enableLifeColor = true;
  e.AdvanceTime(0);
  EXPECT_EQ(e.colors()[0], (engine::Color32{128, 128, 64, 128}));
  auto gradient = std::make_shared<engine::Gradient>();
  gradient->SetKeys({{{0, 1, 0, 1}, 0}, {{0, 1, 0, 1}, 1}}, {{1, 0}, {1, 1}});
  // The emitter reads the config object it was given, not a copy, so a change made here shows in
  // the next AdvanceTime.
  c->lifeColors = gradient;
  e.AdvanceTime(0);
  // The gradient is pure green with full alpha, so it zeroes red and blue and leaves green and
  // alpha at 128.
  EXPECT_EQ(e.colors()[0], (engine::Color32{0, 128, 0, 128}));
}

TEST_F(EmitterTest, LaysOutTheMeshPerSlot) {
  e.Init(nullptr, false);
  e.set_capacity(3);
  const auto& mesh = *e.mesh();
  ASSERT_EQ(mesh.vertexCount(), 12);
  // Vertex 8 is the first of slot 2. Each slot lies 0.00004 further along negative z than the one
  // before it.
  EXPECT_FLOAT_EQ(mesh.vertices()[8].z, -0.00004f * 2);
  EXPECT_EQ(mesh.uv()[4], (engine::Vector2{0, 1}));
  EXPECT_EQ(mesh.uv()[6], (engine::Vector2{1, 0}));
  const std::vector<int> slot1(mesh.triangles().begin() + 6, mesh.triangles().begin() + 12);
  // Slot 0's pattern 2, 1, 0, 0, 3, 2 with 4 added for the four vertices of the slot before.
  // Corners run top-left, bottom-left, bottom-right, top-right.
  EXPECT_EQ(slot1, (std::vector<int>{6, 5, 4, 4, 7, 6}));
}

TEST_F(EmitterTest, CapacityIsClampedAndNeverLeavesTheLivingPastTheArrays) {
  e.Init(nullptr, false);
  e.set_capacity(20000);
  EXPECT_EQ(e.capacity(), Particle2D::MAX_NUM_PARTICLES);
  e.set_capacity(-5);
  EXPECT_EQ(e.capacity(), 0);
  // The new config brings its own capacity of 10, replacing the 0 left by the negative request.
  e.SetParticle2DConfigVO(Still(10, 5), false);
  e.Populate(10);
  e.set_capacity(4);
  EXPECT_EQ(e.numParticles(), 4);
  e.AdvanceTime(0.1f);
  EXPECT_LE(e.numParticles(), 4);
  // Four slots have 4 * 4 = 16 vertices, so 15 is the last valid index and 16 the first one
  // refused.
  EXPECT_THROW(e.SetVertex(16, 1, 1), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(e.SetVertex(-1, 1, 1), engine::ArgumentOutOfRangeException);
  e.SetVertex(15, 1, 2);
  EXPECT_FLOAT_EQ(e.vertices()[15].y, 2);
}

TEST_F(EmitterTest, EmissionEndsForEveryRateAndFrameTime) {
  for (float rate : {1e30f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
    SCOPED_TRACE(rate);
    Particle2D em;
    em.Init(nullptr, true);
    em.SetParticle2DConfigVO(Still(10, 5), false);
    // The rate is set after the config, since setting a config overwrites it.
    em.emissionRate = rate;
    // An emission loop that counted off one interval at a time would practically never finish with
    // these rates and times, so returning at all is half of what is tested; the other half is
    // staying within capacity.
    em.AdvanceTime(1000.0f);
    em.AdvanceTime(1e30f);
    EXPECT_LE(em.numParticles(), 10);
  }
}

TEST_F(EmitterTest, ATextureWithoutWidthCountsAsNone) {
  const auto empty = Textured(0, 0);
  e.material = empty;
  e.Init(nullptr, false);
  e.SetParticle2DConfigVO(Still(2, 5), false);
  e.Populate(2);
  // With no usable width to divide the size by, the scale falls back to 1.
  EXPECT_FLOAT_EQ(e.particles()[0].scale, 1);
  e.AdvanceTime(0.1f);  // nothing drawn, nothing divided by zero
  EXPECT_TRUE(e.isOver());
}

}  // namespace
