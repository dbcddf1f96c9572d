#include "orvex/locale/Localize.h"

namespace Orvex {

namespace {

std::shared_ptr<engine::Font> ReplacementOf(UIFont& font) {
  return Live(font.replacement) ? font.replacement : nullptr;
}

std::shared_ptr<engine::Sprite> SpriteFor(const UIAtlas& atlas, const std::string& key) {
  return atlas.GetSprite(Locale::GetText(key));
}

}  // namespace

void LocalizeText::OnLocalized(const std::string& key) {
  engine::Text* text = target.get();
  if (UIFont* font = Live(m_Font)) text->set_font(ReplacementOf(*font));
  if (!key.empty()) text->set_text(std::string(Locale::GetText(key)));
}

void LocalizeTextMesh::OnLocalized(const std::string& key) {
  engine::TextMesh* mesh = target.get();
  if (UIFont* font = Live(m_Font)) mesh->set_font(ReplacementOf(*font));
  if (!key.empty()) mesh->set_text(std::string(Locale::GetText(key)));
}

void LocalizeImage::OnLocalized(const std::string& key) {
  if (UIAtlas* atlas = Live(m_Atlas)) target.get()->set_sprite(SpriteFor(*atlas, key));
}

void LocalizeButton::OnLocalized(const std::string& key) {
  UIAtlas* atlas = Live(m_Atlas);
  if (!atlas) return;
  engine::SpriteState state;
  state.highlightedSprite = SpriteFor(*atlas, key);
  if (!m_PressedKey.empty()) state.pressedSprite = SpriteFor(*atlas, m_PressedKey);
  if (!m_DisabledKey.empty()) state.disabledSprite = SpriteFor(*atlas, m_DisabledKey);
  target.get()->set_spriteState(state);
}

}  // namespace Orvex
