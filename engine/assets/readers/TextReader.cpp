// Any other file asked for as text (or as any object): its bytes as a text asset.
#include "engine/assets/TextAsset.h"
#include "engine/assets/readers/AssetFileReader.h"

namespace engine {

AssetFileReader TextReader() {
  return {
      "text",
      {},
      [](const TypeInfo& type) { return type == TextAsset::StaticType() || type == Object::StaticType(); },
      false,
      [](AssetFile& f) -> std::shared_ptr<Object> { return std::make_shared<TextAsset>(f.name, std::move(f.bytes)); }};
}

}  // namespace engine
