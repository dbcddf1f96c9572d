// The emitter's frame at equilibrium, full at up to 16 383 particles, against the plain loop over
// the same particle array (the same advance, the same four vertices and colours, no host, no
// virtual call, no handover), and the description readers on the designer's files.
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/CountNew.h"
#include "engine/assets/Texture.h"
#include "engine/core/Node.h"
#include "engine/core/Player.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasRenderer.h"
#include "orvex/game/particles/Particle2D.h"
#include "orvex/game/particles/ParticleDescription.h"

namespace {

namespace fs = std::filesystem;
// Fixed step of one sixtieth of a second, shared by the emitter and the plain loop so both
// integrate the same amount of motion per frame.
constexpr float kDt = 1.0f / 60;

// Fields not set here keep the defaults of Particle2DConfig. The gradient is created only when
// life colours are on, so it stays untouched in the other runs.
std::shared_ptr<Particle2DConfig> Config(int count, bool radial, bool lifeColors) {
  auto c = std::make_shared<Particle2DConfig>();
  c->maxParticles = count;
  c->emitterType = radial ? Particle2DEmitterType::RADIAL : Particle2DEmitterType::GRAVITY;
  c->gravityY = -50;
  c->radialAcceleration = 10;
  c->tangentialAcceleration = 5;
  c->rotatePerSecond = 1;
  c->startRotationVariance = 1;
  c->endRotation = 3;
  c->enableLifeColor = lifeColors;
  if (lifeColors) {
    c->lifeColors = std::make_shared<engine::Gradient>();
    // Each key is a value followed by its time: the colour goes from white at 0 to red at 1, while
    // alpha falls from 1 to 0.
    c->lifeColors->SetKeys({{{1, 1, 1, 1}, 0}, {{1, 0, 0, 1}, 1}}, {{1, 0}, {0, 1}});
  }
  return c;
}

// args: particle count, radial, life colours, UI handover
void BM_EmitterFrame(benchmark::State& state) {
  engine::Player::Reset();
  // A fixed seed repeats the same random sequence for every run, so runs with equal arguments stay
  // comparable.
  engine::Random::InitState(1);
  auto material = std::make_shared<engine::Material>();
  material->set_mainTexture(std::make_shared<engine::Texture>(32, 32));
  auto node = engine::Node::Create("emitter");
  auto* renderer = node->AddComponent<engine::CanvasRenderer>();
  Particle2D e;
  e.material = material;
  e.Init(node->transform(), true);
  e.SetParticle2DConfigVO(Config(static_cast<int>(state.range(0)), state.range(1), state.range(2)), false);
  // 240 steps of 1/60 make 4 simulated seconds, spent before the timed loop so that filling the
  // emitter is not measured.
  for (int i = 0; i < 240; ++i) e.AdvanceTime(kDt);  // past one lifespan: emitting as many as die
  const bool ui = state.range(3);
  // Taken after the warm-up, so allocations/frame leaves out whatever the emitter allocated while
  // filling.
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    e.AdvanceTime(kDt);
    if (ui) renderer->SetSharedMesh(e.mesh());
    benchmark::DoNotOptimize(e.mesh()->vertices().data());
  }
  state.counters["alive"] = e.numParticles();
  // Inverting the rate gives elapsed time divided by iterations times particles: 1000 frames of
  // 16383 particles in 0.16383 s come to 10 ns each. The count is read once after the loop and
  // stands for all frames, which holds only if the emitter is at equilibrium.
  state.counters["ns/particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * e.numParticles(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  engine::Player::Reset();
}

// The floor: the same gravity advance and quad writing as a plain loop.
void BM_PlainLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Particle2D::PDParticle> ps(static_cast<std::size_t>(n));
  std::vector<engine::Vector3> verts(ps.size() * 4);
  std::vector<engine::Color32> colors(ps.size() * 4);
  engine::RandomSource r(1);
  for (auto& p : ps) {
    p.totalTime = 1e9f;
    p.x = r.Range(-50.0f, 50.0f);
    p.y = r.Range(-50.0f, 50.0f);
    p.velocityX = r.Range(-100.0f, 100.0f);
    p.radialAcceleration = 10;
    p.tangentialAcceleration = 5;
    p.rotationDelta = 1;
    p.colorArgb = {1, 0.5f, 0.2f, 1};
  }
  const float W = 32, H = 32, gx = 0, gy = -50, dt = kDt;
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) {
      auto& p = ps[static_cast<std::size_t>(k)];
      p.currentTime += dt;
      const float dx = p.x - p.startX, dy = p.y - p.startY;
      // The lower bound keeps the division below defined for a particle exactly at its start: dx
      // and dy are 0, d is 0.01, so rx and ry are 0 and only gravity acts.
      const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.01f);
      const float rx = dx / d, ry = dy / d;
      // The tangential direction is the radial one turned by 90 degrees, (-ry, rx). For dx = 3 and
      // dy = 4, d is 5 and the direction (0.6, 0.8), so the acceleration is (6 - 4, 8 + 3 - 50) =
      // (2, -39). Velocity is updated before position, so the move below already uses the new
      // velocity.
      p.velocityX += dt * (rx * p.radialAcceleration + gx - ry * p.tangentialAcceleration);
      p.velocityY += dt * (ry * p.radialAcceleration + rx * p.tangentialAcceleration + gy);
      p.x += dt * p.velocityX;
      p.y += dt * p.velocityY;
      p.scale += p.scaleDelta * dt;
      p.rotation += p.rotationDelta * dt;
      p.colorArgb.r += p.colorArgbDelta.r * dt;
      p.colorArgb.g += p.colorArgbDelta.g * dt;
      p.colorArgb.b += p.colorArgbDelta.b * dt;
      p.colorArgb.a += p.colorArgbDelta.a * dt;
      const engine::Color32 c(p.colorArgb);
      // Each particle owns four consecutive vertices: particle 2 writes 8 to 11.
      const std::size_t v = static_cast<std::size_t>(k) * 4;
      colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = c;
      const float w = W * 0.5f * p.scale, h = H * 0.5f * p.scale, cs = std::cos(p.rotation), sn = std::sin(p.rotation);
      // With scale 1 and no rotation, w and h are 16 and the corners are (-16, 16), (-16, -16),
      // (16, -16) and (16, 16) around the particle. Each z is carried over unchanged.
      verts[v] = {p.x - w * cs - h * sn, p.y - w * sn + h * cs, verts[v].z};
      verts[v + 1] = {p.x - w * cs + h * sn, p.y - w * sn - h * cs, verts[v + 1].z};
      verts[v + 2] = {p.x + w * cs + h * sn, p.y + w * sn - h * cs, verts[v + 2].z};
      verts[v + 3] = {p.x + w * cs - h * sn, p.y + w * sn + h * cs, verts[v + 3].z};
    }
    benchmark::DoNotOptimize(verts.data());
    benchmark::DoNotOptimize(colors.data());
  }
  state.counters["ns/particle"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty string, not
// an error.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ReadDescription(benchmark::State& state, const std::string& name) {
  const fs::path file = fs::path(ORVEX_SHARED_DATA) / "particles" / name;
  // Checked before reading, because a missing file would otherwise be timed as an empty text.
  if (!fs::exists(file)) {
    state.SkipWithError(("shared particle descriptions not found at " + file.parent_path().string()).c_str());
    return;
  }
  // Read once outside the loop, so the timing covers parsing and not the disk.
  const std::string text = Read(file);
  for (auto _ : state) benchmark::DoNotOptimize(PexConfig::ParsePexConfig(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadPlist(benchmark::State& state) {
  const fs::path file = fs::path(ORVEX_SOURCE_DIR) / "tests/orvex/game/particles/fixtures/fire.plist";
  const std::string text = Read(file);
  for (auto _ : state) benchmark::DoNotOptimize(PlistConfig::ParsePlistConfig(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

// Neighbouring 16383 rows isolate one cost: the third and fourth differ only in the handover, the
// fourth and fifth only in life colours.
BENCHMARK(BM_EmitterFrame)
    ->ArgNames({"n", "radial", "life", "ui"})
    ->Args({1024, 0, 0, 0})
    ->Args({4096, 0, 0, 0})
    ->Args({16383, 0, 0, 0})
    ->Args({16383, 0, 0, 1})
    ->Args({16383, 0, 1, 1})
    ->Args({16383, 1, 0, 1})
    ->Args({16383, 1, 1, 1});
// The same counts as the first three emitter rows, so ns/particle can be compared size by size.
BENCHMARK(BM_PlainLoop)->Arg(1024)->Arg(4096)->Arg(16383);
BENCHMARK_CAPTURE(BM_ReadDescription, drugs, std::string("drugs.pex"));
BENCHMARK_CAPTURE(BM_ReadDescription, fire, std::string("fire.pex"));
BENCHMARK_CAPTURE(BM_ReadDescription, jellyfish, std::string("jellyfish.pex"));
BENCHMARK_CAPTURE(BM_ReadDescription, sun, std::string("sun.pex"));
BENCHMARK(BM_ReadPlist);
BENCHMARK_MAIN();
