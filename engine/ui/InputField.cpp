/*
 * Holds the text as one UTF-8 string and edits it only at the end. An edit is filtered, stored,
 * shown through UpdateLabel and then announced, so listeners find the label already current. Focus
 * is a separate flag: activation sets it, and clearing it raises the end-edit event.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Utf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Counts characters as the limit does, not bytes: a two-byte letter counts once. DecodeCodePoint
// moves pos forward.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) DecodeCodePoint(s, pos);
  return n;
}
}  // namespace

void InputField::Describe(Descriptor<InputField>& d) {
  d.Field("text", &InputField::m_Text)
      .Field("characterLimit", &InputField::m_CharacterLimit)
      .Field("lineType", &InputField::m_LineType)
      .Field("contentType", &InputField::m_ContentType)
      .Field("readOnly", &InputField::m_ReadOnly)
      .Field("textComponent", &InputField::m_TextComponent)
      .Field("placeholder", &InputField::m_Placeholder);
}

void InputField::set_characterLimit(int n) {
  m_CharacterLimit = n < 0 ? 0 : n;
  // Runs the present text through the filter again. A lower limit may cut it and raise
  // onValueChanged; a higher one changes nothing.
  SetText(m_Text, true);
}

void InputField::set_textComponent(Text* t) {
  m_TextComponent = t;
  UpdateLabel();
}

void InputField::set_placeholder(Graphic* g) {
  m_Placeholder = g;
  UpdateLabel();
}

bool InputField::Accepts(char32_t c, const std::string& current) const {
  // Decided before the content type, so a number field with MultiLineNewline also takes line
  // breaks.
  if (c == U'\r' || c == U'\n') return m_LineType == LineType::MultiLineNewline;
  switch (m_ContentType) {
    case ContentType::Standard:
      return c >= 0x20 || c == U'\t';
    case ContentType::IntegerNumber:
      return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
    case ContentType::DecimalNumber:
      // Typing -1.5 passes: the minus meets an empty text and the point is the first. A second
      // point is refused.
      return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty()) ||
             (c == U'.' && current.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  }
  return false;
}

// Applies neither the content type nor readOnly; those bind AppendText.
void InputField::SetText(std::string value, bool sendCallback) {
  // Text set by code keeps what the line type allows and what fits the limit.
  std::string kept;
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < value.size();) {
    const std::size_t start = pos;
    const char32_t c = DecodeCodePoint(value, pos);
    // A dropped break does not use up the limit: with limit 3, a single-line field given ab, a
    // break and cd keeps abc.
    if ((c == U'\n' || c == U'\r') && m_LineType == LineType::SingleLine) continue;
    if (m_CharacterLimit > 0 && count >= static_cast<std::size_t>(m_CharacterLimit)) break;
    kept.append(value, start, pos - start);
    ++count;
  }
  if (kept == m_Text) return;
  m_Text = std::move(kept);
  UpdateLabel();
  if (sendCallback) m_OnValueChanged.Invoke(m_Text);
}

void InputField::AppendText(const std::string& utf8) {
  if (m_ReadOnly) return;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = DecodeCodePoint(utf8, pos, false);
    if (!Accepts(c, m_Text)) continue;
    if (m_CharacterLimit > 0 && CodePoints(m_Text) >= static_cast<std::size_t>(m_CharacterLimit)) break;
    AppendCodePoint(m_Text, c);
    UpdateLabel();
    // Raised for each accepted character, so appending ab reports a and then ab. The text is read
    // afresh on the next pass, so a listener may change it.
    m_OnValueChanged.Invoke(m_Text);
  }
}

void InputField::Backspace() {
  if (m_ReadOnly || m_Text.empty()) return;
  // Step back over the continuation bytes of the last code point.
  std::size_t cut = m_Text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(m_Text[cut]) & 0xC0) == 0x80) --cut;
  // The cut now sits on the lead byte. For a followed by a three-byte character it moves from 3 to
  // 1, leaving a.
  m_Text.erase(cut);
  UpdateLabel();
  m_OnValueChanged.Invoke(m_Text);
}

void InputField::UpdateLabel() {
  if (Text* t = m_TextComponent.get()) t->set_text(m_Text);
  if (Graphic* p = m_Placeholder.get()) p->set_enabled(m_Text.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  m_Focused = true;
}

void InputField::DeactivateInputField() {
  if (!m_Focused) return;
  // Cleared before the event, so a listener that deactivates again returns at once and the end is
  // reported once per focus.
  m_Focused = false;
  m_OnEndEdit.Invoke(m_Text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  // The first submit only takes focus; the next one raises onSubmit and then onEndEdit.
  if (!m_Focused) {
    ActivateInputField();
    return;
  }
  m_OnSubmitEvent.Invoke(m_Text);
  DeactivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

}  // namespace engine
