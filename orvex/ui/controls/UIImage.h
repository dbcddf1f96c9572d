#pragma once
// Orvex::UIImage: an engine image that shows a named sprite of an atlas.
//  - Setting `atlas` or `spriteName` to a different value stores it and refreshes; an equal value
//    does nothing. Nothing refreshes at creation: the image shows the sprite it was saved with
//    until one of the two changes. Changing an atlas's replacement refreshes nothing either.
//  - A refresh (UpdateSprite) clears the sprite when there is no atlas or the name is empty;
//    otherwise it shows atlas.GetSprite(name) (none for an unknown name), sized to the sprite's
//    natural size afterwards when m_ForceNativeSize is set and a sprite was found.
//
// Orvex::UIIcon: a UIImage that, while it has no atlas, loads one from m_AtlasPath through the
// asset manager at each refresh (until one loads), then refreshes as the image does.
#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "orvex/ui/controls/IResettable.h"
#include "orvex/ui/controls/UIAtlasBase.h"

namespace Orvex {

class UIImage : public engine::Image, public IResettable {
  ENGINE_OBJECT(UIImage, engine::Image, "Orvex.UIImage")

 public:
  UIImage() = default;

  const std::shared_ptr<UIAtlasBase>& atlas() const { return m_Atlas; }
  void set_atlas(std::shared_ptr<UIAtlasBase> atlas);
  const std::string& spriteName() const { return m_SpriteName; }
  void set_spriteName(std::string name);

  virtual void UpdateSprite();
  void Reset() override {}

  static void Describe(engine::Descriptor<UIImage>& d);

 protected:
  std::shared_ptr<UIAtlasBase> m_Atlas;
  std::string m_SpriteName;
  bool m_ForceNativeSize = false;
};

class UIIcon : public UIImage {
  ENGINE_OBJECT(UIIcon, UIImage, "Orvex.UIIcon")

 public:
  UIIcon() = default;

  const std::string& atlasPath() const { return m_AtlasPath; }
  void set_atlasPath(std::string path) { m_AtlasPath = std::move(path); }

  void UpdateSprite() override;
  void Reset() override {}

  static void Describe(engine::Descriptor<UIIcon>& d);

 private:
  std::string m_AtlasPath;
};

}  // namespace Orvex
