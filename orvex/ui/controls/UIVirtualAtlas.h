#pragma once
// Orvex::UIVirtualAtlas: an atlas of separate sprite assets, loaded on demand through the asset
// manager (which keeps its own cache). m_SpriteNames lists asset paths.
//  - m_DirectoryName empty: a name is the bare file name of a listed path (no directory, no last
//    extension); with two paths of the same bare name the later one wins.
//  - m_DirectoryName set: a name loads m_DirectoryName + "/" + name + m_ExtensionName, listed or
//    not.
// spriteCount is the number of listed paths; GetSprites gives none.
#include <string>
#include <unordered_map>

#include "orvex/ui/controls/UIAtlas.h"

namespace Orvex {

class UIVirtualAtlas : public UIAtlasBase {
  ENGINE_OBJECT(UIVirtualAtlas, UIAtlasBase, "Orvex.UIVirtualAtlas")

 public:
  using PathMap = std::unordered_map<std::string, std::string, SpriteNameHash, std::equal_to<>>;

  UIVirtualAtlas() = default;

  int spriteCount() const override { return static_cast<int>(m_SpriteNames.size()); }
  std::shared_ptr<engine::Sprite> GetSpriteByName(std::string_view name) const override;

  void OnAfterDeserialize() override;

  // For code that builds atlases itself: sets the settings and rebuilds the map as a load does.
  void SetPaths(std::vector<std::string> paths, std::string directoryName = {}, std::string extensionName = {});
  const PathMap& spriteDict() const { return m_SpriteDict; }

  static void Describe(engine::Descriptor<UIVirtualAtlas>& d);

 private:
  std::string m_DirectoryName;
  std::string m_ExtensionName;  // given with its dot, if any
  PathMap m_SpriteDict;         // built after load: bare name -> asset path
};

}  // namespace Orvex
