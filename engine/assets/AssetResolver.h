#pragma once
// How a file being loaded (a template, a scene, a material) finds the assets it refers to by path.
// A bundle resolves its own entries first, then the other open bundles, then the built-in
// resources; the built-in resources resolve within their folder, then the open bundles.
#include <memory>
#include <string>

namespace engine {

class Object;
class TypeInfo;

class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // The asset at `path` (with its extension; "sheet.png#name" picks a sprite of a sheet) as an
  // object of `type`, or null when there is none.
  virtual std::shared_ptr<Object> ResolveAsset(const std::string& path, const TypeInfo& type) = 0;
};

}  // namespace engine
