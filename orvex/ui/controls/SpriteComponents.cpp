// The components that show a named sprite: UIImage, UIIcon and UIRendererSprite.
#include "orvex/assets/Assets.h"
#include "orvex/ui/controls/UIImage.h"
#include "orvex/ui/controls/UIRendererSprite.h"

namespace Orvex {

void UIImage::Describe(engine::Descriptor<UIImage>& d) {
  d.Field("m_Atlas", &UIImage::m_Atlas)
      .Field("m_SpriteName", &UIImage::m_SpriteName)
      .Field("m_ForceNativeSize", &UIImage::m_ForceNativeSize);
}

// UpdateSprite is virtual, so on a UIIcon this setter runs the icon's version, which may load an
// atlas first.
void UIImage::set_atlas(std::shared_ptr<UIAtlasBase> atlas) {
  if (atlas == m_Atlas) return;
  m_Atlas = std::move(atlas);
  UpdateSprite();
}

void UIImage::set_spriteName(std::string name) {
  // Setting the same name again is no way to force a refresh; call UpdateSprite for that, for
  // example after an atlas's replacement changed.
  if (name == m_SpriteName) return;
  m_SpriteName = std::move(name);
  UpdateSprite();
}

void UIImage::UpdateSprite() {
  if (!engine::IsAlive(m_Atlas) || m_SpriteName.empty()) {
    set_sprite(nullptr);
    return;
  }
  set_sprite(m_Atlas->GetSprite(m_SpriteName));
  // Sizing comes after the sprite is set; a name the atlas lacks leaves the old size.
  if (m_ForceNativeSize && sprite()) SetNativeSize();
}

void UIIcon::UpdateSprite() {
  // Assigns the field directly, since set_atlas would call UpdateSprite again. Once an atlas is
  // loaded, a new m_AtlasPath has no effect while that atlas lives.
  if (!engine::IsAlive(m_Atlas) && !m_AtlasPath.empty()) m_Atlas = Assets::Load<UIAtlasBase>(m_AtlasPath);
  UIImage::UpdateSprite();
}

}  // namespace Orvex

void UIRendererSprite::Describe(engine::Descriptor<UIRendererSprite>& d) {
  d.Field("m_Atlas", &UIRendererSprite::m_Atlas)
      .Field("m_SpriteName", &UIRendererSprite::m_SpriteName)
      .Field("m_Renderer", &UIRendererSprite::m_Renderer);
}

// Set the atlas before the name: set_atlas does not refresh, and repeating an unchanged name
// returns early.
void UIRendererSprite::set_spriteName(std::string name) {
  if (name == m_SpriteName) return;
  m_SpriteName = std::move(name);
  UpdateSprite();
}

void UIRendererSprite::UpdateSprite() {
  engine::SpriteRenderer* r = m_Renderer.get();
  if (!r) return;  // an absent renderer has nothing to show
  if (!engine::IsAlive(m_Atlas) || m_SpriteName.empty())
    r->set_sprite(nullptr);
  else
    r->set_sprite(m_Atlas->GetSprite(m_SpriteName));
}
