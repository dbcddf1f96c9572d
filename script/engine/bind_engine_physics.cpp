// Particles, trails, box colliders and ray casts over them for scripts: the part of the media
// step after animation.
#include <optional>
#include <vector>

#include "engine/core/Node.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Physics.h"
#include "engine/media/TrailRenderer.h"
#include "script/engine/EngineClasses.h"
#include "script/engine/EngineSteps.h"

namespace script {
namespace {

using engine::Vector3;

// Registers particle systems, trails, box colliders and ray casts with the script binder.
// BindParticlesAndPhysics is the entry point and runs the effects step before the physics step.
// Most of the work is a direct pairing of names and members; the lambdas fill in left-out
// arguments, so the engine always receives complete calls. A cast that looks for one hit returns a
// boolean and fills an Out parameter, while RaycastAll returns its hits as the result.
void BindEffects(Binder& b) {
  using engine::ParticleSystem;
  using Kids = std::optional<bool>;
  // Duration, loop and the other settings pass the same member pointer for reading and for
  // writing. Play, Stop, Pause and Clear include the children unless the script passes false:
  // p:Stop() becomes p.Stop(true).
  b.Class<ParticleSystem>("Engine.ParticleSystem")
      .Base<engine::Behaviour>()
      .Property("isPlaying", &ParticleSystem::isPlaying)
      .Property("isPaused", &ParticleSystem::isPaused)
      .Property("isStopped", &ParticleSystem::isStopped)
      .Property("isEmitting", &ParticleSystem::isEmitting)
      .Property("time", &ParticleSystem::time)
      .Property("particleCount", &ParticleSystem::particleCount)
      .Property("duration", &ParticleSystem::duration, &ParticleSystem::duration)
      .Property("loop", &ParticleSystem::loop, &ParticleSystem::loop)
      .Property("playOnAwake", &ParticleSystem::playOnAwake, &ParticleSystem::playOnAwake)
      .Property("startLifetime", &ParticleSystem::startLifetime, &ParticleSystem::startLifetime)
      .Property("emissionRate", &ParticleSystem::emissionRate, &ParticleSystem::emissionRate)
      .Property("maxParticles", &ParticleSystem::maxParticles, &ParticleSystem::maxParticles)
      .Property("simulationSpeed", &ParticleSystem::simulationSpeed, &ParticleSystem::simulationSpeed)
      .Method("Play", [](ParticleSystem& p, Kids k) { p.Play(k.value_or(true)); }, {"withChildren"})
      .Method("Stop", [](ParticleSystem& p, Kids k) { p.Stop(k.value_or(true)); }, {"withChildren"})
      .Method("Pause", [](ParticleSystem& p, Kids k) { p.Pause(k.value_or(true)); }, {"withChildren"})
      .Method("Clear", [](ParticleSystem& p, Kids k) { p.Clear(k.value_or(true)); }, {"withChildren"})
      .Method("Simulate",
              [](ParticleSystem& p, float t, Kids k, std::optional<bool> restart) {
                // Both flags default to true, so Simulate(0.5) becomes Simulate(0.5, true, true).
                // To turn restart off, a script has to pass withChildren as well, because it comes
                // first.
                p.Simulate(t, k.value_or(true), restart.value_or(true));
              },
              {"t", "withChildren", "restart"});

  using engine::TrailRenderer;
  // Only time, emitting and minVertexDistance can be written. The positions are read one at a time
  // by index and have no setter; Clear is the one call here that acts on them as a whole.
  b.Class<TrailRenderer>("Engine.TrailRenderer")
      .Base<engine::Renderer>()
      .Property("time", &TrailRenderer::time, &TrailRenderer::set_time)
      .Property("emitting", &TrailRenderer::emitting, &TrailRenderer::set_emitting)
      .Property("minVertexDistance", &TrailRenderer::minVertexDistance, &TrailRenderer::set_minVertexDistance)
      .Property("positionCount", &TrailRenderer::positionCount)
      .Method("GetPosition", &TrailRenderer::GetPosition, {"index"})
      .Method("Clear", &TrailRenderer::Clear);
}

void BindPhysics(Binder& b) {
  using engine::BoxCollider;
  using engine::Physics;
  using engine::Ray;
  using engine::RaycastHit;
  // The registered base is Component and not Behaviour, so enabled is bound on the collider
  // itself.
  b.Class<BoxCollider>("Engine.BoxCollider")
      .Base<engine::Component>()
      .Property("center", &BoxCollider::center, &BoxCollider::set_center)
      .Property("size", &BoxCollider::size, &BoxCollider::set_size)
      .Property("isTrigger", &BoxCollider::isTrigger, &BoxCollider::set_isTrigger)
      .Property("enabled", &BoxCollider::enabled, &BoxCollider::set_enabled)
      .Method("Raycast",
              [](const BoxCollider& c, const Ray& ray, Out<RaycastHit>& hit, float maxDistance) {
                // Intersect has to run first because it fills the hit whose distance is then
                // compared; && skips the comparison when the ray misses. The limit is inclusive: a
                // hit at distance 5 passes with maxDistance 5 and fails with 4. In the failing
                // case the hit has already been handed to Intersect, so a script must test the
                // boolean before using it. Unlike in Physics.Raycast, maxDistance has no default
                // here.
                return Physics::Intersect(c, ray, hit.value) && hit.value.distance <= maxDistance;
              },
              {"ray", "maxDistance"});
  // A value type with getters only: scripts read the result of a cast but cannot alter it. The
  // transform comes from a member function, the other properties from fields.
  b.Class<RaycastHit>("Engine.RaycastHit")
      .ValueType()
      .Property("point", [](const RaycastHit& h) { return h.point; })
      .Property("normal", [](const RaycastHit& h) { return h.normal; })
      .Property("distance", [](const RaycastHit& h) { return h.distance; })
      .Property("collider", [](const RaycastHit& h) { return h.collider; })
      .Property("transform", &RaycastHit::transform);
  using Distance = std::optional<float>;
  using Mask = std::optional<int>;
  // Raycast has two forms, one taking a ray and one taking an origin and a direction.
  b.StaticClass("Engine.Physics")
      .Constant("DefaultRaycastLayers", Physics::kDefaultRaycastLayers)
      // The hit comes back as a second result: local ok, hit = Physics.Raycast(ray).
      .Function("Raycast",
                [](const Ray& ray, Out<RaycastHit>& hit, Distance d, Mask m) {
                  // Without a distance the cast has no length limit. The default mask -1 has every
                  // bit set, so as a bit mask it leaves no layer out.
                  return Physics::Raycast(ray, hit.value, d.value_or(engine::Mathf::Infinity), m.value_or(-1));
                },
                {"ray", "maxDistance", "layerMask"})
      .Function("Raycast",
                [](Vector3 origin, Vector3 direction, Out<RaycastHit>& hit, Distance d, Mask m) {
                  // The two vectors are joined into a Ray and passed to the same engine call with
                  // the same defaults, so both forms give the same answer for the same ray. A
                  // change to the defaults must be made in both.
                  return Physics::Raycast(Ray(origin, direction), hit.value, d.value_or(engine::Mathf::Infinity),
                                          m.value_or(-1));
                },
                {"origin", "direction", "maxDistance", "layerMask"})
      .Function("RaycastAll",
                [](const Ray& ray, Distance d, Mask m) {
                  // The hits are the return value, so there is no Out parameter and no separate
                  // boolean. The defaults match those of Raycast.
                  return Physics::RaycastAll(ray, d.value_or(engine::Mathf::Infinity), m.value_or(-1));
                },
                {"ray", "maxDistance", "layerMask"});
}

}  // namespace

// BindMedia calls this between its animation and asset steps.
void BindParticlesAndPhysics(Binder& b) {
  BindEffects(b);
  BindPhysics(b);
}

}  // namespace script
