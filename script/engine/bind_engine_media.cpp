// The scene's media for scripts: cameras, shaders and textures, animators and legacy animations,
// then particles, trails and box colliders with Physics.Raycast over them (bind_engine_physics.cpp),
// asset bundles and the built-in resources.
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
#include "engine/media/Camera.h"
#include "engine/media/Renderer.h"
#include "script/engine/EngineSteps.h"

namespace script {
namespace {

using engine::Vector3;

// Registers the scene's media classes and asset loaders with the script binder. BindMedia is the
// entry point and runs the steps in order, with particles and physics, bound in their own source
// file, between animation and assets. Enums are registered ahead of the classes whose properties
// carry them, and Texture ahead of Texture2D, which names it as its base. Optional script
// arguments arrive as std::optional and get their defaults in the lambdas, so the engine calls
// always receive a full argument list. Animator state reaches scripts as a small copied struct and
// not as a live view.
void BindCamera(Binder& b) {
  using engine::Camera;
  using engine::CameraClearFlags;
  // Scripts meet these values through the clearFlags property of Camera, registered next.
  b.Enum<CameraClearFlags>("Engine.CameraClearFlags")
      .Value("Skybox", CameraClearFlags::Skybox)
      .Value("SolidColor", CameraClearFlags::SolidColor)
      .Value("Depth", CameraClearFlags::Depth)
      .Value("Nothing", CameraClearFlags::Nothing);
  // Properties given only a getter are read-only for scripts. That covers both matrices and the
  // pixel sizes, while rect, aspect and the clip planes can be written. The main camera and the
  // camera list are static properties, so a script reads them from the class without holding a
  // camera.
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
  // No constructor is registered, so a script obtains a shader from a call such as Find and cannot
  // create one.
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
  // The filter and wrap modes are registered on this base class, so Texture2D does not repeat
  // them. Width and height have no setter; for a Texture2D they are passed to its constructor.
  b.Class<Texture>("Engine.Texture")
      .Base<engine::Object>()
      .Property("width", &Texture::width)
      .Property("height", &Texture::height)
      .Property("filterMode", &Texture::filterMode, &Texture::set_filterMode)
      .Property("wrapMode", &Texture::wrapMode, &Texture::set_wrapMode);
  // The constructor returns a shared_ptr, so the texture can be owned jointly by the script and by
  // engine objects that keep it. Scripts deal in Color on both sides: SetPixel converts it to
  // Color32 before storing, and GetPixel converts what it reads back to Color. Apply ignores both
  // flags, so passing true for makeNoLongerReadable does not stop later GetPixel calls.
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

// A copy of one layer's state, taken when the script asks for it. It does not follow the animator,
// so a script must ask again to see time advance or the state change.
struct StateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0;
  // Compares hashes and not text, since the struct stores no name. The name has to go through the
  // same StringToHash that scripts can call, or the two numbers would not be comparable.
  bool IsName(const std::string& name) const { return engine::Animator::StringToHash(name) == shortNameHash; }
};

void BindAnimation(Binder& b) {
  using engine::Animator;
  // Both hash properties return the same stored number, so a script comparing fullPathHash must
  // use the hash of the short state name. Without setters here, scripts can only read the struct.
  b.Class<StateInfo>("Engine.AnimatorStateInfo")
      .ValueType()
      .Property("shortNameHash", [](const StateInfo& s) { return s.shortNameHash; })
      .Property("fullPathHash", [](const StateInfo& s) { return s.shortNameHash; })
      .Property("normalizedTime", [](const StateInfo& s) { return s.normalizedTime; })
      .Method("IsName", &StateInfo::IsName, {"name"});
  // Play accepts a state name or its hash, and StringToHash lets a script compute the hash once
  // and reuse it for Play and HasState.
  b.Class<Animator>("Engine.Animator")
      .Base<engine::Behaviour>()
      .Property("speed", &Animator::speed, &Animator::set_speed)
      .Property("layerCount", &Animator::layerCount)
      .Function("StringToHash", &Animator::StringToHash, {"name"})
      .Method("Play",
              [](Animator& a, const std::string& state, std::optional<int> layer, std::optional<float> t) {
                // Left-out arguments become layer -1 and time 0, so Play("Run") calls
                // a.Play("Run", -1, 0.0f).
                a.Play(state, layer.value_or(-1), t.value_or(0.0f));
              },
              {"stateName", "layer", "normalizedTime"})
      .Method("Play",
              [](Animator& a, int hash, std::optional<int> layer, std::optional<float> t) {
                // The same defaults as in the name form, so both forms start a state alike.
                a.Play(hash, layer.value_or(-1), t.value_or(0.0f));
              },
              {"stateNameHash", "layer", "normalizedTime"})
      .Method("HasState", &Animator::HasState, {"layerIndex", "stateID"})
      .Method("GetCurrentAnimatorStateInfo",
              [](const Animator& a, int layer) {
                // The braces fill StateInfo by position, hash first and time second, so the order
                // of its fields must not change without changing this line. Both values are read
                // for the same layer.
                return StateInfo{a.GetCurrentStateHash(layer), a.GetNormalizedTime(layer)};
              },
              {"layerIndex"});

  using engine::Animation;
  // Writing playAutomatically only stores the flag; it neither starts nor stops a clip. The
  // clipName property is read-only and returns the default clip. Both Play forms pass the engine's
  // result back to the script, while Stop is bound directly.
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

void BindAssets(Binder& b) {
  using engine::AssetBundle;
  using engine::Object;
  // Without a type argument, LoadAsset asks for engine::Object, the base that Shader, Texture and
  // AssetBundle are registered with. With one, HostType first turns the script's type into the
  // engine's type description.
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
  // Load follows the same rule as LoadAsset: engine::Object when no type is given, otherwise the
  // type that HostType returns.
  b.StaticClass("Engine.Resources")
      .Function("Load", [](const std::string& p) { return Resources::Load(p, Object::StaticType()); }, {"path"})
      .Function("Load", [](const std::string& p, TypeArg t) { return Resources::Load(p, HostType(t)); },
                {"path", "systemTypeInstance"})
      .Function("UnloadUnusedAssets", &Resources::UnloadUnusedAssets);
}

}  // namespace

// Bases such as Object and Behaviour are named by these steps but not registered by them.
void BindMedia(Binder& b) {
  BindCamera(b);
  BindTextures(b);
  BindAnimation(b);
  BindParticlesAndPhysics(b);
  BindAssets(b);
}

}  // namespace script
