/*
 * Simulates a pool of particles and turns the living ones into textured quads. Init makes the
 * mesh, then SetParticle2DConfigVO sizes the pool, fills the triangles and derives the rate; after
 * that each AdvanceTime ages or removes particles, emits new ones and ends in Draw. Slots below
 * m_NumParticles are alive, and slot k owns vertices 4k to 4k + 3. emissionTime is both switch and
 * countdown: at 0 nothing is emitted, and kEndless never runs down.
 */
#include "orvex/game/particles/Particle2D.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/base/Exception.h"
#include "engine/core/Application.h"
#include "engine/math/Random.h"

namespace {

// v +- w: v + w * (2r - 1), r uniform in [0, 1], drawn afresh for each use.
float Vary(float v, float w) { return v + w * (engine::Random::value() * 2.0f - 1.0f); }
// A colour channel whose variance is 0 draws no random number.
float VaryChannel(float v, float w) { return w == 0 ? v : Vary(v, w); }

const Particle2DConfig& DefaultConfig() {
  static const Particle2DConfig* config = new Particle2DConfig();  // never destroyed: holds no resources
  return *config;
}

// Returns 0 without a material, a texture or a positive width, and then leaves *height untouched.
// Callers read 0 as "no pixel size to scale by".
float MainTextureWidth(const engine::Material* m, float* height) {
  if (!m) return 0;
  const auto t = m->mainTexture();
  if (!t || t->width() <= 0) return 0;
  if (height) *height = static_cast<float>(t->height());
  return static_cast<float>(t->width());
}

}  // namespace

Particle2D::Particle2D() {
  m_Particles.resize(static_cast<std::size_t>(m_Capacity));
  m_Vertices.resize(static_cast<std::size_t>(m_Capacity) * 4);
  m_Uvs.resize(m_Vertices.size());
  m_Colors.resize(m_Vertices.size());
  m_Triangles.resize(static_cast<std::size_t>(m_Capacity) * 6);
}

const Particle2DConfig& Particle2D::Config() const {
  return m_particleConfigVO ? *m_particleConfigVO : DefaultConfig();
}

void Particle2D::Init(engine::Transform* trans, bool isPlayOnAwake) {
  m_transform.set(trans);
  m_Mesh = std::make_shared<engine::Mesh>();
  m_FrameTime = 0;
  emitterX = emitterY = 0;
  if (isPlayOnAwake) {
    emissionTime = kEndless;
    m_IsPlayed = true;
  }
  // A starting rate that a config with a positive lifespan replaces. Calling Init after the config
  // would put 10 back and leave the new mesh without triangles until UpdateMesh runs.
  emissionRate = 10;
  const engine::Vector3 centre = trans ? trans->position() : engine::Vector3::zero();
  m_bounds = engine::Bounds(centre, engine::Vector3(10000, 10000, 0.1f));
}

void Particle2D::SetParticle2DConfigVO(std::shared_ptr<Particle2DConfig> config, bool prewarm) {
  m_particleConfigVO = std::move(config);
  const Particle2DConfig& c = Config();
  emissionTime = c.isLooop ? kEndless : c.defaultDuration;
  set_capacity(c.maxParticles);
  UpdateEmissionRate();
  if (engine::Application::isPlaying() && prewarm && c.isLooop) {
    // One large step is enough, because AdvanceTime gives each new particle the remaining frame
    // time as its age. With the default lifespan 2 +- 1.9, t lies between 0.1 and 3.9.
    const float t = std::max(0.0f, Vary(c.lifespan, c.lifespanVariance));
    AdvanceTime(t);
  }
}

void Particle2D::UpdateEmissionRate() {
  const float lifespan = Config().lifespan;
  // The rate fills the whole pool in one mean lifespan: 500 particles over 2 s give 250 per
  // second. A lifespan of 0 or less keeps the previous rate and avoids the division.
  if (lifespan > 0) emissionRate = static_cast<float>(m_Capacity) / lifespan;
}

void Particle2D::set_capacity(std::int32_t value) {
  // At the upper limit the mesh has 16383 * 4 = 65532 vertices, so the indices still fit in 16
  // bits. A negative value becomes an empty pool.
  value = std::clamp(value, 0, MAX_NUM_PARTICLES);
  m_Capacity = value;
  const std::size_t n = static_cast<std::size_t>(value);
  m_Particles.clear();
  m_Particles.reserve(n);
  for (std::size_t i = 0; i < n; ++i) m_Particles.push_back(CreateParticle());
  // The living count never exceeds what the arrays hold.
  m_NumParticles = std::min(m_NumParticles, value);
  m_Vertices.assign(n * 4, engine::Vector3::zero());
  m_Uvs.assign(n * 4, engine::Vector2::zero());
  m_Colors.assign(n * 4, engine::Color32{255, 255, 255, 255});
  m_Triangles.assign(n * 6, 0);
  UpdateMesh();
  UpdateEmissionRate();
}

void Particle2D::UpdateMesh() {
  const std::int32_t slots = static_cast<std::int32_t>(m_Particles.size());
  const engine::Color32 white{255, 255, 255, 255};
  for (std::int32_t k = 0; k < slots; ++k) {
    // Each slot has its own depth, for example -0.04 for slot 1000. Later writes touch only x and
    // y, so the depth set here lasts until the next UpdateMesh.
    const float z = -0.00004f * static_cast<float>(k);
    const std::size_t v = static_cast<std::size_t>(k) * 4;
    for (int j = 0; j < 4; ++j) {
      m_Vertices[v + j] = {0, 0, z};
      m_Colors[v + j] = white;
    }
    // Corners run top left, bottom left, bottom right, top right. Draw writes its positions in the
    // same order, so changing one side alone would distort the texture.
    m_Uvs[v] = {0, 1};
    m_Uvs[v + 1] = {0, 0};
    m_Uvs[v + 2] = {1, 0};
    m_Uvs[v + 3] = {1, 1};
    const std::size_t t = static_cast<std::size_t>(k) * 6;
    const int b = k * 4;
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way. Slot 1
    // gets 6, 5, 4 and 4, 7, 6.
    m_Triangles[t] = b + 2;
    m_Triangles[t + 1] = b + 1;
    m_Triangles[t + 2] = b;
    m_Triangles[t + 3] = b;
    m_Triangles[t + 4] = b + 3;
    m_Triangles[t + 5] = b + 2;
  }
  if (!m_Mesh) return;
  // Triangles first when the mesh shrinks, vertices first when it grows, so every index stays valid.
  if (m_Vertices.size() < static_cast<std::size_t>(m_Mesh->vertexCount())) {
    m_Mesh->SetTriangles(m_Triangles);
    m_Mesh->SetVertices(m_Vertices);
  } else {
    m_Mesh->SetVertices(m_Vertices);
    m_Mesh->SetTriangles(m_Triangles);
  }
  m_Mesh->SetUVs(m_Uvs);
  m_Mesh->SetColors32(m_Colors);
  m_Mesh->set_bounds(m_bounds);
}

void Particle2D::Play() {
  m_IsPlayed = true;
  // With a rate of 0 emissionTime is left alone, since AdvanceTime uses 1 / emissionRate as its
  // step.
  if (emissionRate != 0) emissionTime = Config().isLooop ? kEndless : Config().defaultDuration;
}

void Particle2D::Play(float duration) {
  m_IsPlayed = true;
  if (emissionRate != 0) emissionTime = duration;
}

void Particle2D::Stop(bool clearParticles) {
  // Living particles play out, and the death of the last one calls OnComplete. With clearParticles
  // the pool is empty at once, so no death follows and OnComplete is not called.
  emissionTime = 0;
  if (clearParticles) Clear();
}

void Particle2D::Clear() {
  m_NumParticles = 0;
  for (auto& v : m_Vertices) v.x = v.y = 0;
  if (m_Mesh) m_Mesh->SetVertices(m_Vertices);
}

void Particle2D::Populate(std::int32_t count) {
  UpdateDispatch();
  // A negative count adds nothing.
  const std::int32_t n = std::max(0, std::min(count, m_Capacity - m_NumParticles));
  for (std::int32_t i = 0; i < n; ++i) {
    // The slot just past the living ones is filled before it is counted, so a refused particle is
    // simply overwritten by the next attempt.
    PDParticle& p = m_Particles[static_cast<std::size_t>(m_NumParticles)];
    Init1(p);
    // A particle whose life came out as 0 or less is never counted alive.
    if (!(p.totalTime > 0)) continue;
    // A random age spreads the batch over its life, as if emission had already been running. The
    // quads appear with the next Draw.
    Advance1(p, engine::Random::value() * p.totalTime);
    ++m_NumParticles;
  }
}

// The index counts single vertices, not slots: 5 is the second corner of slot 1. The mesh sees the
// change at the next upload.
void Particle2D::SetVertex(std::int32_t index, float x, float y) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_Vertices.size())
    throw engine::ArgumentOutOfRangeException("index", "vertex " + std::to_string(index) + " is outside the " +
                                                           std::to_string(m_Vertices.size()) + " vertices");
  m_Vertices[static_cast<std::size_t>(index)].x = x;
  m_Vertices[static_cast<std::size_t>(index)].y = y;
}

// Four corners at one point enclose no area, so the slot draws nothing.
void Particle2D::ZeroSlot(std::int32_t slot) {
  const std::size_t v = static_cast<std::size_t>(slot) * 4;
  for (std::size_t j = v; j < v + 4 && j < m_Vertices.size(); ++j) m_Vertices[j].x = m_Vertices[j].y = 0;
}

void Particle2D::Destroy() {
  OnComplete = nullptr;
  m_Particles.clear();
  m_Vertices.clear();
  m_Uvs.clear();
  m_Colors.clear();
  m_Triangles.clear();
  m_NumParticles = 0;
  m_Capacity = 0;
  if (m_Mesh) m_Mesh->Clear();
  m_Mesh.reset();
  m_transform.reset();
  material.reset();
}

void Particle2D::Complete() {
  if (OnComplete) OnComplete();
}

void Particle2D::InitParticle(PDParticle& p) {
  const Particle2DConfig& c = Config();
  const float life = Vary(c.lifespan, c.lifespanVariance);
  p.currentTime = 0;
  p.totalTime = std::max(life, 0.0f);
  // The deltas below divide by life, so a particle without any stops here; its totalTime of 0
  // tells the callers not to count it.
  if (life <= 0) return;

  float ex = emitterX, ey = emitterY;
  engine::Transform* node = m_transform.get();
  // In this mode positions are kept relative to the world origin and Draw adds the node's offset
  // back. For an unrotated, unscaled node at x = 10 and emitterX = 0, local.x is -10 and ex is 10.
  // If the node moves to 30, Draw adds -30 and the quad sits at local -20, so the particle stays
  // behind in the world.
  if (node && simulationSpace == 0 && c.emitterType != EmitterType::RADIAL) {
    const engine::Vector3 local = node->InverseTransformPoint({ex, ey, 0});
    ex = -local.x;
    ey = -local.y;
  }
  p.x = Vary(ex, c.emitterXVariance);
  p.y = Vary(ey, c.emitterYVariance);
  // The start point is the emitter's centre without the variance, so radial and tangential
  // acceleration act around that centre.
  p.startX = ex;
  p.startY = ey;

  const float angle = Vary(c.emitAngle, c.emitAngleVariance);
  const float speed = Vary(c.speed, c.speedVariance);
  p.velocityX = speed * std::cos(angle);
  p.velocityY = speed * std::sin(angle);

  // Radial values are drawn for gravity emitters too, so the number of random draws does not
  // depend on the emitter type. The radius runs from max to min over the life: 100 to 0 in 2 s is
  // -50 per second.
  p.emitRadius = Vary(c.maxRadius, c.maxRadiusVariance);
  p.emitRadiusDelta = (Vary(c.minRadius, c.minRadiusVariance) - p.emitRadius) / life;
  p.emitRotation = Vary(c.emitAngle, c.emitAngleVariance);
  p.emitRotationDelta = Vary(c.rotatePerSecond, c.rotatePerSecondVariance);
  p.radialAcceleration = Vary(c.radialAcceleration, c.radialAccelerationVariance);
  p.tangentialAcceleration = Vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);

  const float startSize = std::max(0.1f, Vary(c.startSize, c.startSizeVariance));
  const float endSize = std::max(0.1f, Vary(c.endSize, c.endSizeVariance));
  const float width = MainTextureWidth(material.get(), nullptr);
  if (width > 0) {
    // Sizes are pixel widths, and the height follows the same scale. A size of 70 on a texture 140
    // wide gives 0.5.
    p.scale = startSize / width;
    p.scaleDelta = ((endSize - startSize) / life) / width;
  } else {
    p.scale = 1;
    p.scaleDelta = 0;
  }

  // Braces evaluate left to right, which fixes the order of the random draws; ordinary function
  // arguments would leave it open.
  engine::Color start{
      VaryChannel(c.startColor.r, c.startColorVariance.r), VaryChannel(c.startColor.g, c.startColorVariance.g),
      VaryChannel(c.startColor.b, c.startColorVariance.b), VaryChannel(c.startColor.a, c.startColorVariance.a)};
  engine::Color end{VaryChannel(c.endColor.r, c.endColorVariance.r), VaryChannel(c.endColor.g, c.endColorVariance.g),
                    VaryChannel(c.endColor.b, c.endColorVariance.b), VaryChannel(c.endColor.a, c.endColorVariance.a)};
  // The drawn colour, p.color, is set only in AdvanceParticle, so a new particle must be advanced
  // once before Draw, as Populate and AdvanceTime do.
  p.colorArgb = start;
  p.colorArgbDelta = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                      (end.a - start.a) / life};

  p.rotation = Vary(c.startRotation, c.startRotationVariance);
  p.rotationDelta = c.enableEndRotation ? (Vary(c.endRotation, c.endRotationVariance) - p.rotation) / life : 0.0f;
}

void Particle2D::AdvanceParticle(PDParticle& p, float passedTime) {
  const Particle2DConfig& c = Config();
  // The step is cut at the end of the life, so interpolated values do not overshoot: at age 0.9 of
  // 1, a step of 0.25 counts as 0.1. Removal waits for the next AdvanceTime.
  const float dt = std::min(passedTime, p.totalTime - p.currentTime);
  p.currentTime += dt;
  if (c.emitterType == EmitterType::RADIAL) {
    p.emitRotation += p.emitRotationDelta * dt;
    p.emitRadius += p.emitRadiusDelta * dt;
    // The position is rebuilt from the emitter's current place, so radial particles follow it and
    // ignore velocity.
    p.x = emitterX - std::cos(p.emitRotation) * p.emitRadius;
    p.y = emitterY - std::sin(p.emitRotation) * p.emitRadius;
  } else {
    const float dx = p.x - p.startX, dy = p.y - p.startY;
    // The floor avoids dividing by zero at the start point, where the direction becomes (0, 0) and
    // only gravity acts.
    const float d = std::max(std::sqrt(dx * dx + dy * dy), 0.01f);
    const float rx = dx / d, ry = dy / d;
    // The tangential push is the outward direction turned a quarter counterclockwise: at (1, 0) it
    // points along +y. Velocity changes before position, so this step already moves with the new
    // velocity.
    p.velocityX += dt * (rx * p.radialAcceleration + c.gravityX - ry * p.tangentialAcceleration);
    p.velocityY += dt * (ry * p.radialAcceleration + rx * p.tangentialAcceleration + c.gravityY);
    p.x += dt * p.velocityX;
    p.y += dt * p.velocityY;
  }
  p.scale += p.scaleDelta * dt;
  p.rotation += p.rotationDelta * dt;
  p.colorArgb.r += p.colorArgbDelta.r * dt;
  p.colorArgb.g += p.colorArgbDelta.g * dt;
  p.colorArgb.b += p.colorArgbDelta.b * dt;
  p.colorArgb.a += p.colorArgbDelta.a * dt;
  p.color = p.colorArgb;
}

void Particle2D::AdvanceTime(float passedTime) {
  UpdateDispatch();
  // Age the living particles; the dead give their slot to the last living one.
  std::int32_t i = 0;
  while (i < m_NumParticles) {
    PDParticle& p = m_Particles[static_cast<std::size_t>(i)];
    if (p.currentTime < p.totalTime) {
      Advance1(p, passedTime);
      ++i;
      continue;
    }
    const std::int32_t last = m_NumParticles - 1;
    // i does not move on after a swap, because the particle now in this slot has not been aged
    // yet.
    if (i != last) std::swap(p, m_Particles[static_cast<std::size_t>(last)]);
    ZeroSlot(last);
    --m_NumParticles;
    // This runs before the emission block, so a callback that calls Play emits within the same
    // step.
    if (m_NumParticles == 0 && emissionTime == 0) Complete();
  }

  if (emissionTime > 0) {
    m_FrameTime += passedTime;
    const float step = 1.0f / emissionRate;
    const std::int32_t slots = std::min(m_Capacity, static_cast<std::int32_t>(m_Particles.size()));
    // Each pass spends one step, and the time left is the new particle's age. At rate 10, a frame
    // time of 0.25 emits at ages 0.25, 0.15 and 0.05 and leaves -0.05, which delays the next
    // emission by that much.
    while (m_FrameTime > 0) {
      if (m_NumParticles < slots) {
        PDParticle& p = m_Particles[static_cast<std::size_t>(m_NumParticles)];
        Init1(p);
        if (p.totalTime > 0) {
          Advance1(p, m_FrameTime);
          ++m_NumParticles;
        }
      } else if (step > 0 && std::isfinite(step)) {
        // No free slot: the remaining steps emit nothing, so take them at once (one by one while
        // few, so ordinary rates subtract exactly as stepping would).
        const float steps = std::ceil(m_FrameTime / step);
        if (steps <= 4096) {
          while (m_FrameTime > 0) {
            const float next = m_FrameTime - step;
            if (!(next < m_FrameTime)) break;
            m_FrameTime = next;
          }
        } else {
          m_FrameTime -= steps * step;
        }
        // Drops any remainder, so time spent with a full pool is not made up by a burst later.
        if (m_FrameTime > 0) m_FrameTime = 0;
        break;
      }
      // A step that no longer lowers the frame time (a rate too large for float32 against it, a
      // negative or NaN rate) would loop forever.
      const float next = m_FrameTime - step;
      if (!(next < m_FrameTime)) break;
      m_FrameTime = next;
    }
    if (emissionTime != kEndless) emissionTime = std::max(0.0f, emissionTime - passedTime);
    // Covers a last particle that died while emission was still running, which the ageing loop
    // does not report.
    if (m_NumParticles == 0 && emissionTime == 0) Complete();
  }

  Draw();
}

void Particle2D::Draw() {
  float texH = 0;
  const engine::Material* mat = material.get();
  const float texW = MainTextureWidth(mat, &texH);
  if (texW <= 0) return;
  const Particle2DConfig& c = Config();
  engine::Transform* node = m_transform.get();
  float ox = 0, oy = 0;
  if (node && simulationSpace == 0 && c.emitterType != EmitterType::RADIAL) {
    // The node's half of the conversion begun in InitParticle, taken afresh each Draw so that
    // particles already emitted do not follow the node.
    const engine::Vector3 o = node->InverseTransformPoint(engine::Vector3::zero());
    ox = o.x;
    oy = o.y;
  }
  // An empty pool uploads nothing: the mesh keeps its previous vertices, and isOver reports that
  // no particle is left.
  if (m_NumParticles == 0) {
    m_isOver = true;
    return;
  }
  const engine::Gradient* life = c.enableLifeColor ? c.lifeColors.get() : nullptr;
  const engine::Color tint = color;
  for (std::int32_t k = 0; k < m_NumParticles; ++k) {
    const PDParticle& p = m_Particles[static_cast<std::size_t>(k)];
    engine::Color col{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
    if (life && p.totalTime > 0) {
      // The gradient is read at the fraction of life spent and multiplies the tinted colour
      // instead of replacing it.
      const engine::Color l = life->Evaluate(p.currentTime / p.totalTime);
      col = {col.r * l.r, col.g * l.g, col.b * l.b, col.a * l.a};
    }
    const engine::Color32 c32(col);
    const std::size_t v = static_cast<std::size_t>(k) * 4;
    m_Colors[v] = m_Colors[v + 1] = m_Colors[v + 2] = m_Colors[v + 3] = c32;
    const float w = texW * 0.5f * p.scale, h = texH * 0.5f * p.scale;
    const float X = p.x + ox, Y = p.y + oy;
    engine::Vector3* q = &m_Vertices[v];
    if (p.rotation == 0) {
      q[0].x = X - w, q[0].y = Y + h;
      q[1].x = X - w, q[1].y = Y - h;
      q[2].x = X + w, q[2].y = Y - h;
      q[3].x = X + w, q[3].y = Y + h;
    } else {
      const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
      // Each corner turns counterclockwise around the centre; at a quarter turn the top left
      // corner (-w, h) lands on (-h, -w).
      q[0].x = X - w * cs - h * sn, q[0].y = Y - w * sn + h * cs;
      q[1].x = X - w * cs + h * sn, q[1].y = Y - w * sn - h * cs;
      q[2].x = X + w * cs + h * sn, q[2].y = Y + w * sn - h * cs;
      q[3].x = X + w * cs - h * sn, q[3].y = Y + w * sn + h * cs;
    }
  }
  // After emission stops, all slots past the living ones are collapsed; while it runs, ZeroSlot
  // does so for each particle removed.
  if (emissionTime == 0)
    for (std::size_t j = static_cast<std::size_t>(m_NumParticles) * 4; j < m_Vertices.size(); ++j)
      m_Vertices[j].x = m_Vertices[j].y = 0;
  if (m_Mesh) {
    m_Mesh->SetVertices(m_Vertices);
    m_Mesh->SetColors32(m_Colors);
    // Only the centre follows the node; the extent stays as Init set it, whatever the particles'
    // positions.
    m_bounds.center = node ? node->position() : engine::Vector3::zero();
    m_Mesh->set_bounds(m_bounds);
  }
  m_isOver = false;
}
