// The scene's media for scripts: cameras, shaders and textures, animators and legacy animations,
// particle systems, trails, box colliders with Physics.Raycast over them, asset bundles and the
// built-in resources.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/core/Node.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/BoxCollider.h"
#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Physics.h"
#include "engine/media/Renderer.h"
#include "engine/media/TrailRenderer.h"
#include "script/engine/EngineSteps.h"

namespace script {
namespace {

using engine::Vector3;

void BindCamera(Binder& b) {
  using engine::Camera;
  using engine::CameraClearFlags;
  b.Enum<CameraClearFlags>("Engine.CameraClearFlags")
      .Value("Skybox", CameraClearFlags::Skybox)
      .Value("SolidColor", CameraClearFlags::SolidColor)
      .Value("Depth", CameraClearFlags::Depth)
      .Value("Nothing", CameraClearFlags::Nothing);
  b.Class<Camera>("Engine.Camera")
      .Base<engine::Behaviour>()
      .StaticProperty("main", &Camera::main)
      .StaticProperty("allCameras", &Camera::allCameras)
      .StaticProperty("allCamerasCount", &Camera::allCamerasCount)
      .Property("orthographic", &Camera::orthographic, &Camera::set_orthographic)
      .Property("orthographicSize", &Camera::orthographicSize, &Camera::set_orthographicSize)
      .Property("fieldOfView", &Camera::fieldOfView, &Camera::set_fieldOfView)
      .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::set_nearClipPlane)
      .Property("farClipPlane", &Camera::farClipPlane, &Camera::set_farClipPlane)
      .Property("aspect", &Camera::aspect, &Camera::set_aspect)
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::set_backgroundColor)
      .Property("clearFlags", &Camera::clearFlags, &Camera::set_clearFlags)
      .Property("depth", &Camera::depth, &Camera::set_depth)
      .Property("cullingMask", &Camera::cullingMask, &Camera::set_cullingMask)
      .Property("rect", &Camera::rect, &Camera::set_rect)
      .Property("pixelRect", &Camera::pixelRect)
      .Property("pixelWidth", &Camera::pixelWidth)
      .Property("pixelHeight", &Camera::pixelHeight)
      .Property("worldToCameraMatrix", &Camera::worldToCameraMatrix)
      .Property("projectionMatrix", &Camera::projectionMatrix)
      .Method("ResetAspect", &Camera::ResetAspect)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint, {"position"})
      .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint, {"position"})
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint, {"position"})
      .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint, {"position"})
      .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint, {"position"})
      .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint, {"position"})
      .Method("ScreenPointToRay", &Camera::ScreenPointToRay, {"pos"})
      .Method("ViewportPointToRay", &Camera::ViewportPointToRay, {"pos"});
}

void BindTextures(Binder& b) {
  using engine::FilterMode;
  using engine::Shader;
  using engine::Texture;
  using engine::Texture2D;
  using engine::TextureWrapMode;
  b.Class<Shader>("Engine.Shader")
      .Base<engine::Object>()
      .Property("isSupported", &Shader::isSupported)
      .Property("renderQueue", &Shader::renderQueue)
      .Function("Find", &Shader::Find, {"name"});
  b.Enum<FilterMode>("Engine.FilterMode")
      .Value("Point", FilterMode::Point)
      .Value("Bilinear", FilterMode::Bilinear)
      .Value("Trilinear", FilterMode::Trilinear);
  b.Enum<TextureWrapMode>("Engine.TextureWrapMode")
      .Value("Repeat", TextureWrapMode::Repeat)
      .Value("Clamp", TextureWrapMode::Clamp)
      .Value("Mirror", TextureWrapMode::Mirror);
  b.Class<Texture>("Engine.Texture")
      .Base<engine::Object>()
      .Property("width", &Texture::width)
      .Property("height", &Texture::height)
      .Property("filterMode", &Texture::filterMode, &Texture::set_filterMode)
      .Property("wrapMode", &Texture::wrapMode, &Texture::set_wrapMode);
  b.Class<Texture2D>("Engine.Texture2D")
      .Base<Texture>()
      .Constructor([](int w, int h) { return std::make_shared<Texture2D>(w, h); })
      .Method("GetPixel", [](const Texture2D& t, int x, int y) { return engine::Color(t.GetPixel(x, y)); }, {"x", "y"})
      .Method("SetPixel", [](Texture2D& t, int x, int y, engine::Color c) { t.SetPixel(x, y, engine::Color32(c)); },
              {"x", "y", "color"})
      // Pixels are read from where they are written: there is no separate copy to upload.
      .Method("Apply", [](Texture2D&, std::optional<bool>, std::optional<bool>) {},
              {"updateMipmaps", "makeNoLongerReadable"});
}

struct StateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0;
  bool IsName(const std::string& name) const { return engine::Animator::StringToHash(name) == shortNameHash; }
};

void BindAnimation(Binder& b) {
  using engine::Animator;
  b.Class<StateInfo>("Engine.AnimatorStateInfo")
      .ValueType()
      .Property("shortNameHash", [](const StateInfo& s) { return s.shortNameHash; })
      .Property("fullPathHash", [](const StateInfo& s) { return s.shortNameHash; })
      .Property("normalizedTime", [](const StateInfo& s) { return s.normalizedTime; })
      .Method("IsName", &StateInfo::IsName, {"name"});
  b.Class<Animator>("Engine.Animator")
      .Base<engine::Behaviour>()
      .Property("speed", &Animator::speed, &Animator::set_speed)
      .Property("layerCount", &Animator::layerCount)
      .Function("StringToHash", &Animator::StringToHash, {"name"})
      .Method("Play",
              [](Animator& a, const std::string& state, std::optional<int> layer, std::optional<float> t) {
                a.Play(state, layer.value_or(-1), t.value_or(0.0f));
              },
              {"stateName", "layer", "normalizedTime"})
      .Method("Play",
              [](Animator& a, int hash, std::optional<int> layer, std::optional<float> t) {
                a.Play(hash, layer.value_or(-1), t.value_or(0.0f));
              },
              {"stateNameHash", "layer", "normalizedTime"})
      .Method("HasState", &Animator::HasState, {"layerIndex", "stateID"})
      .Method("GetCurrentAnimatorStateInfo",
              [](const Animator& a, int layer) {
                return StateInfo{a.GetCurrentStateHash(layer), a.GetNormalizedTime(layer)};
              },
              {"layerIndex"});

  using engine::Animation;
  b.Class<Animation>("Engine.Animation")
      .Base<engine::Behaviour>()
      .Property("isPlaying", [](const Animation& a) { return a.isPlaying(); })
      .Property(
          "playAutomatically", [](const Animation& a) { return a.m_PlayAutomatically; },
          [](Animation& a, bool v) { a.m_PlayAutomatically = v; })
      .Property("clipName", [](const Animation& a) { return a.defaultClip(); })
      .Method("Play", [](Animation& a) { return a.Play(); })
      .Method("Play", [](Animation& a, const std::string& clip) { return a.Play(clip); }, {"animation"})
      .Method("Stop", &Animation::Stop)
      .Method("IsPlaying", &Animation::IsPlaying, {"name"});
}

void BindEffects(Binder& b) {
  using engine::ParticleSystem;
  using Kids = std::optional<bool>;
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
                p.Simulate(t, k.value_or(true), restart.value_or(true));
              },
              {"t", "withChildren", "restart"});

  using engine::TrailRenderer;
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
  b.Class<BoxCollider>("Engine.BoxCollider")
      .Base<engine::Component>()
      .Property("center", &BoxCollider::center, &BoxCollider::set_center)
      .Property("size", &BoxCollider::size, &BoxCollider::set_size)
      .Property("isTrigger", &BoxCollider::isTrigger, &BoxCollider::set_isTrigger)
      .Property("enabled", &BoxCollider::enabled, &BoxCollider::set_enabled)
      .Method("Raycast",
              [](const BoxCollider& c, const Ray& ray, Out<RaycastHit>& hit, float maxDistance) {
                return Physics::Intersect(c, ray, hit.value) && hit.value.distance <= maxDistance;
              },
              {"ray", "maxDistance"});
  b.Class<RaycastHit>("Engine.RaycastHit")
      .ValueType()
      .Property("point", [](const RaycastHit& h) { return h.point; })
      .Property("normal", [](const RaycastHit& h) { return h.normal; })
      .Property("distance", [](const RaycastHit& h) { return h.distance; })
      .Property("collider", [](const RaycastHit& h) { return h.collider; })
      .Property("transform", &RaycastHit::transform);
  using Distance = std::optional<float>;
  using Mask = std::optional<int>;
  b.StaticClass("Engine.Physics")
      .Constant("DefaultRaycastLayers", Physics::kDefaultRaycastLayers)
      // The hit comes back as a second result: local ok, hit = Physics.Raycast(ray).
      .Function("Raycast",
                [](const Ray& ray, Out<RaycastHit>& hit, Distance d, Mask m) {
                  return Physics::Raycast(ray, hit.value, d.value_or(engine::Mathf::Infinity), m.value_or(-1));
                },
                {"ray", "maxDistance", "layerMask"})
      .Function("Raycast",
                [](Vector3 origin, Vector3 direction, Out<RaycastHit>& hit, Distance d, Mask m) {
                  return Physics::Raycast(Ray(origin, direction), hit.value, d.value_or(engine::Mathf::Infinity),
                                          m.value_or(-1));
                },
                {"origin", "direction", "maxDistance", "layerMask"})
      .Function("RaycastAll",
                [](const Ray& ray, Distance d, Mask m) {
                  return Physics::RaycastAll(ray, d.value_or(engine::Mathf::Infinity), m.value_or(-1));
                },
                {"ray", "maxDistance", "layerMask"});
}

void BindAssets(Binder& b) {
  using engine::AssetBundle;
  using engine::Object;
  b.Class<AssetBundle>("Engine.AssetBundle")
      .Base<Object>()
      .Function("LoadFromFile", &AssetBundle::LoadFromFile, {"path"})
      .Function("GetAllLoadedAssetBundles", &AssetBundle::GetAllLoadedAssetBundles)
      .Method("LoadAsset", [](AssetBundle& a, const std::string& n) { return a.LoadAsset(n, Object::StaticType()); },
              {"name"})
      .Method("LoadAsset", [](AssetBundle& a, const std::string& n, TypeArg t) { return a.LoadAsset(n, HostType(t)); },
              {"name", "type"})
      .Method("Contains", &AssetBundle::Contains, {"name"})
      .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
      .Method("GetAllScenePaths", &AssetBundle::GetAllScenePaths)
      .Method("Unload", &AssetBundle::Unload, {"unloadAllLoadedObjects"});
  using engine::Resources;
  b.StaticClass("Engine.Resources")
      .Function("Load", [](const std::string& p) { return Resources::Load(p, Object::StaticType()); }, {"path"})
      .Function("Load", [](const std::string& p, TypeArg t) { return Resources::Load(p, HostType(t)); },
                {"path", "systemTypeInstance"})
      .Function("UnloadUnusedAssets", &Resources::UnloadUnusedAssets);
}

}  // namespace

void BindMedia(Binder& b) {
  BindCamera(b);
  BindTextures(b);
  BindAnimation(b);
  BindEffects(b);
  BindPhysics(b);
  BindAssets(b);
}

}  // namespace script
