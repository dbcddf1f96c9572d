#pragma once
// engine::AssetBundle: a zip archive of assets opened from a file. Its entries are asset paths
// ("UI/Views/Login.prefab", "Audio/Music/Title.ogg"); a "<path>.meta" entry holds the import
// settings of the asset beside it (docs/templates.md). Scenes packed in an open bundle can be
// loaded by name through the SceneManager.
//
//  - LoadFromFile opens the archive synchronously; a file that is missing or not a zip raises
//    IOException naming the file.
//  - LoadAsset(name, type) gives the asset or null (a missing entry, or one that holds no asset
//    of that type). The same name and kind give the same object while it is alive. A ".prefab"
//    entry asked for as a component type gives that component of the loaded template. A damaged
//    entry raises InvalidDataException naming the bundle and the entry.
//  - Unload(false) closes the file and keeps every loaded object usable; Unload(true) also
//    destroys them, so every handle to them reads as absent. Either way the bundle is then gone
//    (alive() is false); LoadFromFile opens the file again. A streaming audio clip keeps the
//    file open until the clip itself is gone.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AssetResolver;
class BundleStore;
class ZipArchive;

class AssetBundle : public Object {
  ENGINE_OBJECT(AssetBundle, Object, "engine.AssetBundle")
 public:
  AssetBundle();
  ~AssetBundle() override;

  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  // Open bundles in the order they were opened.
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();

  std::shared_ptr<Object> LoadAsset(const std::string& name, const TypeInfo& type);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoadAsset(name, T::StaticType()));
  }
  bool Contains(const std::string& name) const;
  // Asset paths in archive order (import settings and folders left out).
  std::vector<std::string> GetAllAssetNames() const;
  // Paths of the scenes it holds.
  std::vector<std::string> GetAllScenePaths() const;
  const std::string& filePath() const { return m_FilePath; }
  // Objects made from this bundle that are still alive.
  size_t loadedObjectCount() const;

  void Unload(bool unloadAllLoadedObjects);

  // The open archive (null once unloaded), for the scene manager to read scene files from.
  std::shared_ptr<ZipArchive> archive() const;
  // How files read from this bundle (its scenes) find the assets they refer to.
  AssetResolver* resolver() const;

 protected:
  bool DestroyNow() override;

 private:
  std::string m_FilePath;
  std::unique_ptr<BundleStore> m_Store;
};

}  // namespace engine
