#pragma once
// Particle2DConfig: everything an emitter needs to know about its particles, as a plain record.
// Templates write it inline (`configValues`); PexConfig and PlistConfig fill one from the two
// particle-designer description formats. Angles and rotations are in radians, sizes in pixels.
#include <cstdint>
#include <memory>

#include "engine/assets/Gradient.h"
#include "engine/core/Descriptor.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

enum class Particle2DEmitterType : std::int32_t { GRAVITY = 0, RADIAL = 1 };

class Particle2DConfig : public engine::Object {
  ENGINE_OBJECT(Particle2DConfig, engine::Object, "Particle2DConfig")
 public:
  Particle2DEmitterType emitterType = Particle2DEmitterType::GRAVITY;
  std::int32_t maxParticles = 500;
  float emitterXVariance = 0;
  float emitterYVariance = 0;
  float defaultDuration = 1;
  // Spelled as the description format's users know it.
  bool isLooop = true;
  float lifespan = 2;
  float lifespanVariance = 1.9f;
  float startSize = 70;
  float startSizeVariance = 49.53f;
  float endSize = 10;
  float endSizeVariance = 5;
  float emitAngle = -4.7123f;
  float emitAngleVariance = -0.0349f;
  float startRotation = 0;
  float startRotationVariance = 0;
  bool enableEndRotation = true;
  float endRotation = 0;
  float endRotationVariance = 0;
  float speed = 100;
  float speedVariance = 30;
  float gravityX = 0;
  float gravityY = 0;
  float radialAcceleration = 0;
  float radialAccelerationVariance = 0;
  float tangentialAcceleration = 0;
  float tangentialAccelerationVariance = 0;
  float maxRadius = 100;
  float maxRadiusVariance = 0;
  float minRadius = 0;
  float minRadiusVariance = 0;
  float rotatePerSecond = 0;
  float rotatePerSecondVariance = 0;
  engine::Color startColor{1, 0.3593508f, 0, 0.61960787f};
  engine::Color startColorVariance{0, 0, 0, 0};
  engine::Color endColor{1, 0.3593508f, 0, 1};
  engine::Color endColorVariance{0, 0, 0, 0};
  bool enableLifeColor = false;
  std::shared_ptr<engine::Gradient> lifeColors;

  static void Describe(engine::Descriptor<Particle2DConfig>& d);
};
