// Templates (".prefab"): a node tree, asked for as a node or as one of its components.
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/readers/AssetFileReader.h"
#include "engine/core/Node.h"

namespace engine {

AssetFileReader PrefabReader() {
  return {kTemplateKind,
          {".prefab"},
          [](const TypeInfo& type) { return Node::StaticType().IsA(type) || type.IsA(Component::StaticType()); },
          false,
          [](AssetFile& f) -> std::shared_ptr<Object> {
            return TemplateReader::ReadTemplate(
                std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()), f.file, &f.store);
          }};
}

}  // namespace engine
