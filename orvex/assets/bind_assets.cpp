/*
 * Publishes the asset, pooling and scene features to scripts by handing a script::Binder a table
 * of names and small lambdas. Each lambda converts its script arguments, calls the native Assets,
 * GameObjectPool or SceneHelper member, and passes back the result, so no state is kept here.
 * Asset lookups by name that come back empty are reported with a warning, and the empty result
 * still reaches the script. Scenes are wrapped in handles on the way out, and optional callbacks
 * are turned into plain Action values on the way in.
 */
#include "orvex/assets/bind_assets.h"

#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "orvex/assets/Assets.h"
#include "orvex/assets/GameObjectPool.h"
#include "orvex/assets/SceneHelper.h"
#include "orvex/scheduler/Disposable.h"
#include "orvex/scheduler/ScriptAction.h"
#include "script/Script.h"
#include "script/engine/SceneHandle.h"

namespace Orvex {

namespace {

// Turns a script class into the engine type that Assets::Load takes. hostType is an untyped
// pointer, so the cast relies on it holding an engine::TypeInfo. A missing class, or one without a
// host type, throws instead of being dereferenced.
const engine::TypeInfo& AssetType(script::TypeArg t) {
  if (!t.cls || !t.cls->hostType) throw std::runtime_error("Assets.Load needs an engine class as its type");
  return *static_cast<const engine::TypeInfo*>(t.cls->hostType);
}

// Scenes reach scripts as the engine list's Engine.Scene handles.
script::SceneHandle RefOf(engine::Scene* scene) { return script::SceneHandle::Of(scene); }

}  // namespace

void BindAssets(script::Binder& b) {
  Assets::SetUp();
  // Text assets are what scripts load most (locale files, data); the engine list may not have them.
  if (!b.registry().FindByName("Engine.TextAsset")) {
    b.Class<engine::TextAsset>("Engine.TextAsset")
        .Base<engine::Object>()
        .Property("text", [](const engine::TextAsset& t) { return t.text(); })
        .Property("bytes", [](const engine::TextAsset& t) { return t.bytes(); });
  }
  b.StaticClass("Orvex.Assets")
      .Function("Initialize", [] { Assets::Initialize(); })
      .Function("Load",
                [](const std::string& path, script::TypeArg type) {
                  // AssetType runs before the load starts, so a wrong type argument throws, while
                  // an unknown path only warns and returns the empty result.
                  auto found = Assets::Load(path, AssetType(type));
                  if (!found) Assets::WarnUnknownName(path);
                  return found;
                })
      .Function("LoadScene", [](const std::string& path) { Assets::LoadScene(path); })
      .Function("LoadBytes",
                [](const std::string& path) {
                  auto found = Assets::LoadBytes(path);
                  if (!found) Assets::WarnUnknownName(path);
                  return found;
                })
      .Function("InstantiatePrefab",
                [](const std::string& path) {
                  // Only this form can warn, because it has a path to name; the overload below is
                  // given the prefab node itself.
                  auto made = Assets::InstantiatePrefab(path);
                  if (!made) Assets::WarnUnknownName(path);
                  return made;
                })
      .Function("InstantiatePrefab", [](const engine::Node& prefab) { return Assets::InstantiatePrefab(prefab); })
      .Function("UnloadAllAssetBundles", [] { Assets::UnloadAllAssetBundles(); })
      .Function("UnloadUnusedAssetBundles", [] { Assets::UnloadUnusedAssetBundles(); });
}

void BindGameObjectPool(script::Binder& b) {
  using Reset = std::function<void(engine::Node*)>;
  // Construction goes through Disposable::Make, matching the Disposable base declared for the
  // class. The two BorrowObject entries differ only in the trailing reset callback.
  b.Class<GameObjectPool>("Orvex.GameObjectPool")
      .Base<Disposable>()
      .Constructor([](const std::string& name) { return Disposable::Make<GameObjectPool>(name); })
      .Method("BorrowObject", [](GameObjectPool& p, const std::string& path) { return p.BorrowObject(path); })
      .Method("BorrowObject",
              [](GameObjectPool& p, const std::string& path, Reset onReset) { return p.BorrowObject(path, onReset); })
      .Method("ReturnObject", [](GameObjectPool& p, engine::Node* go) { p.ReturnObject(go); });
}

void BindSceneHelper(script::Binder& b) {
  using Done = std::optional<Action>;  // a callback, nil, or left out
  // The second argument tells the paired overloads apart: a bool selects the additive form, while
  // a callback, nil or nothing selects the short one. With nil or nothing, value_or passes an
  // empty Action, so the native side has a single signature to handle.
  b.StaticClass("Orvex.SceneHelper")
      .Function("GetActiveScene", [] { return RefOf(SceneHelper::GetActiveScene()); })
      .Function("CreateScene", [](const std::string& name) { return RefOf(SceneHelper::CreateScene(name)); })
      .Function("LoadScene",
                [](const std::string& path, Done done) { SceneHelper::LoadScene(path, done.value_or(Action())); })
      .Function("LoadScene", [](const std::string& path, bool additive,
                                Done done) { SceneHelper::LoadScene(path, additive, done.value_or(Action())); })
      .Function("LoadSceneAsync",
                [](const std::string& path, Done done) { SceneHelper::LoadSceneAsync(path, done.value_or(Action())); })
      .Function("LoadSceneAsync",
                [](const std::string& path, bool additive, Done done) {
                  SceneHelper::LoadSceneAsync(path, additive, done.value_or(Action()));
                })
      .Function("UnloadScene", [](const std::string& name) { return SceneHelper::UnloadScene(name); })
      .Function("IsSceneLoaded", [](const std::string& name) { return SceneHelper::IsSceneLoaded(name); });
}

}  // namespace Orvex
