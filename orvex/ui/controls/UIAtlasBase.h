#pragma once
// Orvex::UIAtlasBase: a behaviour component, stored on a template asset, that maps sprite names to
// sprites. Screens and scripts name images by atlas and sprite name, never by asset path.
//
//  - `replacement` redirects every lookup to another atlas, followed transitively: GetSprite and
//    sprites ask only the last atlas of the chain (a name missing there is not looked for in the
//    atlases before it). This is how a language pack swaps every localised image at once.
//  - A chain that comes back to an atlas it has passed stops there: the last atlas before the
//    repeat answers (A -> B -> A answers from B, A -> A from A), and the atlas the lookup started
//    from logs one warning about it.
//  - spriteCount is this atlas's own count; the chain is not followed.
//  - Atlases are the asset manager's objects: the same template path gives the same atlas.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"

namespace Orvex {

class UIAtlasBase : public engine::Behaviour {
  ENGINE_OBJECT(UIAtlasBase, engine::Behaviour, "Orvex.UIAtlasBase")

 public:
  UIAtlasBase() = default;

  // Where lookups go instead (persisted; set at run time by the language controller or scripts).
  // A strong reference, as a serialised asset reference is: the replacement lives while it is used.
  std::shared_ptr<UIAtlasBase> replacement;

  virtual int spriteCount() const = 0;
  // This atlas's own sprites (none here).
  virtual const std::vector<std::shared_ptr<engine::Sprite>>* GetSprites() const { return nullptr; }
  // This atlas's own sprite of that name (none here).
  virtual std::shared_ptr<engine::Sprite> GetSpriteByName(std::string_view name) const {
    (void)name;
    return nullptr;
  }

  // The sprite of that name in the last atlas of the replacement chain, or none.
  std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
  // The sprites of the last atlas of the chain, or none.
  const std::vector<std::shared_ptr<engine::Sprite>>* sprites() const;
  // The last atlas of the replacement chain (this one when it has none).
  const UIAtlasBase& ResolveReplacement() const;

  void OnBeforeSerialize() override {}
  void OnAfterDeserialize() override {}

  static void Describe(engine::Descriptor<UIAtlasBase>& d);

 protected:
  // The sprite names (a packed atlas) or sprite asset paths (a virtual atlas).
  std::vector<std::string> m_SpriteNames;

 private:
  const UIAtlasBase& WalkCycle() const;
  mutable bool m_CycleReported = false;
};

}  // namespace Orvex
