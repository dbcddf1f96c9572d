#pragma once
// engine::Resources: the built-in resources, a folder of the same formats as bundles that ships
// beside the program ("Resources" next to the executable unless set_root says otherwise).
// Load takes a path relative to that folder without its extension ("Materials/UIDefaultGray")
// and finds the file whose extension fits the type. Paths that climb out of the folder ("..")
// load nothing. The same path and type give the same object while it is alive.
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class AssetResolver;

class Resources {
 public:
  static const std::string& root();
  // Changes the folder and forgets every cached object.
  static void set_root(std::string folder);

  static std::shared_ptr<Object> Load(const std::string& path, const TypeInfo& type);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Load(path, T::StaticType()));
  }
  // A file of the folder by its full relative path, extension included (references from
  // templates and scenes).
  static std::shared_ptr<Object> LoadFile(const std::string& file, const TypeInfo& type);

  // Forgets cached objects that nobody holds any more, in bundles and here. The work is done at
  // the end of the current frame (at once outside the frame loop); the operation reports it.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  // Resolves references of built-in files: this folder first, then the open bundles.
  static AssetResolver& resolver();
  // References from anywhere: the open bundles (in the order opened), then this folder.
  static std::shared_ptr<Object> ResolveAnywhere(const std::string& path, const TypeInfo& type);
};

}  // namespace engine
