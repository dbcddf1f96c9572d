#pragma once
// UIRendererSprite: drives a scene sprite renderer from a named sprite of an atlas. Setting a
// different `spriteName` stores it and refreshes: no atlas or an empty name clears the renderer's
// sprite, otherwise it shows atlas.GetSprite(name). No native-size step, no other trigger.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "engine/media/Renderer.h"
#include "orvex/ui/controls/IResettable.h"
#include "orvex/ui/controls/UIAtlasBase.h"

// No namespace: the game's scene scripts know it by this name.
class UIRendererSprite : public engine::Behaviour, public Orvex::IResettable {
  ENGINE_OBJECT(UIRendererSprite, engine::Behaviour, "UIRendererSprite")

 public:
  UIRendererSprite() = default;

  const std::string& spriteName() const { return m_SpriteName; }
  void set_spriteName(std::string name);
  const std::shared_ptr<Orvex::UIAtlasBase>& atlas() const { return m_Atlas; }
  void set_atlas(std::shared_ptr<Orvex::UIAtlasBase> atlas) { m_Atlas = std::move(atlas); }
  engine::SpriteRenderer* renderer() const { return m_Renderer.get(); }
  void set_renderer(engine::SpriteRenderer* r) { m_Renderer = r; }

  void Reset() override {}

  static void Describe(engine::Descriptor<UIRendererSprite>& d);

 private:
  void UpdateSprite();

  std::shared_ptr<Orvex::UIAtlasBase> m_Atlas;
  std::string m_SpriteName;
  engine::WeakRef<engine::SpriteRenderer> m_Renderer;
};
