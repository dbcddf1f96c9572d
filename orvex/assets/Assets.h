#pragma once
// Orvex::Assets: the one place through which the framework and the scripts obtain assets (node
// templates, sprites, fonts, audio clips, text assets, raw bytes, scenes).
//
//  - A logical asset path is resolved through the asset index ("OrvexAssetIndex", found through
//    the stored-file table) to the bundle that holds it; that bundle is opened together with the
//    bundles it depends on. Paths the index does not know load from the built-in resources.
//  - Bundles are reference-counted along their dependency edges. A bundle opened for its own
//    assets stays open while any asset loaded from it, any node instantiated from one of its
//    templates, or any of its scenes is alive; UnloadUnusedAssetBundles (run after every scene
//    unload and by scripts) releases what is no longer alive.
//  - Loads are cached by resolved path: asking again for the same path as exactly the same type
//    while the first result lives gives the same object and touches no bundle.
//  - A dependency cycle in the index (possible in a downloaded index) fails the open with an error
//    naming the bundles instead of recursing.
// Static state, made on first use; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/WeakRef.h"

namespace Orvex {

class Assets {
 public:
  struct Manifest;
  class PrefabObject;
  using ObjRef = std::shared_ptr<engine::WeakRef<engine::Object>>;

  Assets() = delete;

  // Makes the static state now rather than on first use: subscribes the release passes to the
  // reload and scene-unloaded events and points the script host's file reads at LoadBytes and
  // text assets. Registering the class for scripts does this.
  static void SetUp();

  // Rebuilds the stored-file table and the index: every bundle is closed first. A duplicate name
  // in the stored-file list or a duplicate bundle name in the index raises DuplicateKeyException
  // at that point; a malformed index raises InvalidDataException naming the place and leaves the
  // index empty (loads then use the built-in resources).
  static void Initialize();

  // The general loader; null when the asset is found nowhere (the cache is then left alone). A
  // path without an extension gets ".prefab"; an alias resolves to its asset path first.
  static std::shared_ptr<engine::Object> Load(const std::string& path, const engine::TypeInfo& type);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Load(path, T::StaticType()));
  }
  // Opens the bundle that holds a scene so that the engine can load the scene by name.
  static void LoadScene(const std::string& path);
  // Raw file bytes: the file reader's for the path itself, else those of the stored file that a
  // path under the assets folder names. Nothing for an unknown file.
  static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);
  // A script's Load, InstantiatePrefab or LoadBytes found nothing: one warning per name the index
  // and the stored files do not know, with the nearest name they do know.
  static void WarnUnknownName(const std::string& name);

  // Load<template>(prefabPath) and then the next form; null when the template is not found.
  static std::shared_ptr<engine::Node> InstantiatePrefab(const std::string& prefabPath);
  // Instantiates the template; a copy of a bundle template is tracked against its bundle.
  static std::shared_ptr<engine::Node> InstantiatePrefab(const engine::Node& prefab);

  static void UnloadUnusedAssetBundles();
  static void UnloadAllAssetBundles();

  // The assets folder, "/", name.
  static std::string GetAssetPath(const std::string& name);

 private:
  friend struct Manifest;
  struct State;
  static State& S();
  static bool IsAlive(const ObjRef& reference);
};

// The marker the asset manager puts on every node template it loads from a bundle, so that nodes
// instantiated from the template (which carry a copy) can be traced back to their bundle.
class Assets::PrefabObject : public engine::Behaviour {
  ENGINE_OBJECT(PrefabObject, engine::Behaviour, "Orvex.Assets.PrefabObject")
 public:
  std::string path;

  static void Describe(engine::Descriptor<PrefabObject>& d);
};

}  // namespace Orvex

#include "orvex/assets/Manifest.h"
