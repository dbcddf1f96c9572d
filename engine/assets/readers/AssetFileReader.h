#pragma once
// Private to engine_assets: the readers that turn a store's files into assets, one per kind of
// file, found in one table by extension and by the type asked for. The engine's own kinds
// (templates, images, fonts, audio, materials, meshes, text) are readers like any other; modules
// above the engine add theirs with RegisterAssetReader (AssetReaders.h), after the engine's and
// before the text reader, which takes any other file asked for as text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/JsonSupport.h"

namespace engine {

class AssetStore;
class Object;
class TypeInfo;

// One file being read: what the store hands its reader.
struct AssetFile {
  const std::string& file;  // its path in the store
  const std::string& sub;   // what followed "#" in the path asked for ("" when nothing)
  const std::string& name;  // the file's name without its extension: the asset's name
  std::vector<std::uint8_t>& bytes;
  // The import settings beside the file ("<file>.meta", an object), an empty object when none.
  const json_support::Json& settings;
  bool hasSettings;
  const json_support::Where& settingsAt;
  // For what a reader shares with others (an image's texture) and for references to other files.
  AssetStore& store;
};

struct AssetFileReader {
  // Names the kind in the store's cache, where the same file and kind give the same object.
  std::string kind;
  // Lower case, with the dot; none: any file.
  std::vector<std::string> extensions;
  // Whether what the reader makes serves a request for this type.
  std::function<bool(const TypeInfo& requested)> accepts;
  // Whether the part after "#" tells the cached objects of one file apart (an image's sprites).
  bool keyedBySub = false;
  // The asset, or null when the file holds none of what was asked for. A damaged file raises
  // InvalidDataException naming it.
  std::function<std::shared_ptr<Object>(AssetFile&)> read;

  bool Handles(const std::string& lowerExtension) const;
};

// The reader for `file` asked for as `type`, or null when none serves it (".meta" files and
// scenes never load as assets).
const AssetFileReader* FindAssetFileReader(const std::string& file, const TypeInfo& type);

// The cache kind of templates, whose components the store hands out too.
inline constexpr const char* kTemplateKind = "template";

// The engine's own readers, each in a file of its own.
AssetFileReader PrefabReader();
AssetFileReader TextureReader();
AssetFileReader SpriteReader();
AssetFileReader FontReader();
AssetFileReader AudioReader();
AssetFileReader MaterialReader();
AssetFileReader MeshReader();
AssetFileReader TextReader();

}  // namespace engine
