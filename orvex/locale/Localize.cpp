/*
 * Redoes one UI element for the language in use: texts take a font and the key's text, images and
 * buttons take sprites the atlas finds by name. A text component is reached in two ways that meet
 * in ApplyText: OnLocalized looks the key up itself, while RedoWithText receives the text the
 * switch's batch has already looked up. Images and buttons have only OnLocalized, which serves
 * both the switch and the catch-up on enabling.
 */
#include "orvex/locale/Localize.h"

#include <typeinfo>

namespace Orvex {

namespace {

std::shared_ptr<engine::Sprite> SpriteFor(const UIAtlas& atlas, const std::string& key) {
  return atlas.GetSprite(Locale::GetText(key));
}

// The font first (when the component names one), then the text unless there is none to show.
template <class Element>
void ApplyText(Element& element, UIFont* font, std::string_view text, bool hasText) {
  if (font) {
    // A static rather than a temporary, so the reference below can bind to either choice without
    // copying a shared_ptr.
    static const std::shared_ptr<engine::Font> kNone;
    const std::shared_ptr<engine::Font>& wanted = Live(font->replacement) ? font->replacement : kNone;
    if (element.font() != wanted) element.set_font(wanted);
  }
  // hasText tells an empty key, which keeps the old text, from a key whose text is empty, which
  // clears it.
  if (!hasText || element.text() == text) return;
  if constexpr (requires { element.assign_text(text); })
    element.assign_text(text);  // into the old text's storage
  else
    element.set_text(std::string(text));
}

}  // namespace

void LocalizeText::OnLocalized(const std::string& key) {
  ApplyText(*target.get(), Live(m_Font), key.empty() ? std::string_view() : Locale::GetText(key), !key.empty());
}

// Only the component itself takes its text from the switch: a kind derived from it may redo
// differently in its own OnLocalized.
LocalizeText::SwitchRedo LocalizeText::switchRedo() const {
  if (typeid(*this) != typeid(LocalizeText)) return Localize::switchRedo();
  return {&RedoWithText, true};
}

void LocalizeText::RedoWithText(void* owner, std::string_view text, bool hasText) {
  auto* self = static_cast<LocalizeText*>(owner);
  // The batch checks only its record's active flag, so life and target are tested here, as
  // OnAnnouncement does on the other path.
  if (!self->alive()) return;
  if (engine::Text* element = self->target.get()) ApplyText(*element, Live(self->m_Font), text, hasText);
}

void LocalizeTextMesh::OnLocalized(const std::string& key) {
  ApplyText(*target.get(), Live(m_Font), key.empty() ? std::string_view() : Locale::GetText(key), !key.empty());
}

LocalizeTextMesh::SwitchRedo LocalizeTextMesh::switchRedo() const {
  if (typeid(*this) != typeid(LocalizeTextMesh)) return Localize::switchRedo();
  return {&RedoWithText, true};
}

void LocalizeTextMesh::RedoWithText(void* owner, std::string_view text, bool hasText) {
  auto* self = static_cast<LocalizeTextMesh*>(owner);
  if (!self->alive()) return;
  if (engine::TextMesh* element = self->target.get()) ApplyText(*element, Live(self->m_Font), text, hasText);
}

void LocalizeImage::OnLocalized(const std::string& key) {
  // Without a live atlas the image keeps its sprite.
  if (UIAtlas* atlas = Live(m_Atlas)) target.get()->set_sprite(SpriteFor(*atlas, key));
}

void LocalizeButton::OnLocalized(const std::string& key) {
  UIAtlas* atlas = Live(m_Atlas);
  // Leaves before a state is built, so the button keeps all its old sprites.
  if (!atlas) return;
  engine::SpriteState state;
  state.highlightedSprite = SpriteFor(*atlas, key);
  if (!m_PressedKey.empty()) state.pressedSprite = SpriteFor(*atlas, m_PressedKey);
  if (!m_DisabledKey.empty()) state.disabledSprite = SpriteFor(*atlas, m_DisabledKey);
  target.get()->set_spriteState(state);
}

}  // namespace Orvex
