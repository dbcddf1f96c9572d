#pragma once
// Orvex::UIAtlas: a packed atlas holding its sprites, parallel to the names (same length, same
// order). After every load of its data the name map is rebuilt from the last index down, so with
// duplicate names the lowest index wins. Lists of different lengths fail the load with
// "there are {0} keys and {1} values after deserialization. ..." and leave the map empty.
//
// SpriteCollection: a packed atlas with the frame counts of a unit's four animations.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvex/ui/controls/UIAtlasBase.h"

namespace Orvex {

// Hashes std::string and std::string_view alike, so lookups by view build no string. Not marked
// noexcept on purpose: the standard library then keeps each entry's hash beside it, as it does
// for std::hash<std::string>, and a lookup compares hashes before it compares names.
struct SpriteNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class UIAtlas : public UIAtlasBase {
  ENGINE_OBJECT(UIAtlas, UIAtlasBase, "Orvex.UIAtlas")

 public:
  using SpriteMap = std::unordered_map<std::string, std::shared_ptr<engine::Sprite>, SpriteNameHash, std::equal_to<>>;

  UIAtlas() = default;

  int spriteCount() const override { return static_cast<int>(m_Sprites.size()); }
  const std::vector<std::shared_ptr<engine::Sprite>>* GetSprites() const override { return &m_Sprites; }
  std::shared_ptr<engine::Sprite> GetSpriteByName(std::string_view name) const override;

  void OnAfterDeserialize() override;

  // For code that builds atlases itself (tests, tools): sets both lists and rebuilds the map the
  // way a load does.
  void SetSprites(std::vector<std::string> names, std::vector<std::shared_ptr<engine::Sprite>> sprites);
  const SpriteMap& spriteDict() const { return m_SpriteDict; }

  static void Describe(engine::Descriptor<UIAtlas>& d);

 protected:
  std::vector<std::shared_ptr<engine::Sprite>> m_Sprites;
  SpriteMap m_SpriteDict;  // built after load, not persisted
};

}  // namespace Orvex

// No namespace: the game's unit animations know it by this name.
class SpriteCollection : public Orvex::UIAtlas {
  ENGINE_OBJECT(SpriteCollection, Orvex::UIAtlas, "SpriteCollection")

 public:
  SpriteCollection() = default;

  int idleFrames = 0;
  int moveFrames = 0;
  int deadFrames = 0;
  int attackFrames = 0;

  static void Describe(engine::Descriptor<SpriteCollection>& d);
};
