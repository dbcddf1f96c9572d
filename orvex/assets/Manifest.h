#pragma once
// Orvex::Assets::Manifest: the asset index, the JSON document "OrvexAssetIndex":
//   {"bundles": [{"name": "ui", "assets": [{"path": "UI/Login.prefab", "aliases": ["Login"]}],
//                 "scenes": ["Battle"], "depends": ["atlas"], "dependents": 0}, ...]}
// An absent array reads as empty and an absent "dependents" as 0. Each bundle record also carries
// the run-time state of its bundle: whether it is open for its own assets (`used`), how many opens
// are outstanding (`referenceCount`: its own use plus one per open of a bundle depending on it),
// the open file, and weak references to everything loaded or instantiated from it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "orvex/assets/Assets.h"

namespace Orvex {

struct Assets::Manifest {
  struct Asset {
    std::string path;
    std::vector<std::string> aliases;
  };

  class Bundle {
   public:
    std::string name;
    std::vector<Asset> assets;
    std::vector<std::string> scenes;
    std::vector<std::string> depends;
    std::int32_t dependents = 0;

    bool used = false;
    std::int32_t referenceCount = 0;
    std::shared_ptr<engine::AssetBundle> assetBundle;
    std::deque<ObjRef> loadedAssets;

    // Appends a reference to loadedAssets, giving the dead ones back now and then: a template
    // instantiated again and again while its bundle stays in use (an effect on every hit) would
    // otherwise keep a dead reference per copy until the bundle's next release pass.
    void Remember(ObjRef reference);
    // Gives the dead references back, keeping the live ones in their order.
    void ForgetDead();

    // Opens the bundle for its own use and loads one asset from it (see Assets::Load).
    std::shared_ptr<engine::Object> LoadAsset(const std::string& assetName, const engine::TypeInfo& type);
    // Counts an open (its dependencies first) and returns the open bundle file. A second open for
    // its own use while already used counts nothing. "Can't Find AssetBundle By Bundle. [name]"
    // when the stored-file table has no file for it; KeyNotFoundException for a dependency the
    // index lacks; InvalidDataException naming the bundles of a dependency cycle.
    std::shared_ptr<engine::AssetBundle> Load(bool used);
    // Takes back an open: for its own use only once nothing loaded from it and none of its scenes
    // is alive. The file closes (with its objects) when the count reaches 0.
    void Unref(bool used);
    // Closed and uncounted, every tracked reference released; dependencies are left to the caller.
    void Unload();
    void UnloadAssetBundle(bool unloadAllLoadedObjects);

    bool fileOpen() const { return assetBundle && assetBundle->alive(); }

   private:
    static constexpr std::size_t kFirstForget = 64;
    void CheckDependencies();
    bool m_DependenciesChecked = false;
    std::size_t m_ForgetAt = kFirstForget;
  };

  std::vector<std::shared_ptr<Bundle>> bundles;

  // For tools and tests: the record of a bundle registered by the last Assets::Initialize, or null.
  static const Bundle* Registered(const std::string& name);

  // The index held by `text`; nothing when the text holds no value at all (empty, blank or
  // "null"). A document that is not a well-formed index (cut short, wrong kinds) raises
  // InvalidDataException naming `file` and the place ("OrvexAssetIndex: bundles[1].name: expected
  // a string, got a number").
  static std::optional<Manifest> FromJson(std::string_view text, const std::string& file);
};

}  // namespace Orvex
