/*
 * Keeps a chosen index in step with a list of options and mirrors the chosen option in a caption
 * text and image. Index changes from callers go through Set, which clamps, redraws the caption and
 * optionally notifies; edits to the list redraw the caption themselves. Clicks, submits and
 * cancels only flip the expanded flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::Describe(Descriptor<Dropdown>& d) {
  d.Field("captionText", &Dropdown::m_CaptionText)
      .Field("captionImage", &Dropdown::m_CaptionImage)
      .Property("options", &Dropdown::options, &Dropdown::set_options)
      .Field("value", &Dropdown::m_Value);
}

// Set pulls the index into the new range: index 5 with three new options becomes 2 and raises the
// callback. The extra refresh is needed because Set returns early when the index stays the same,
// though its text may differ.
void Dropdown::set_options(std::vector<OptionData> options) {
  m_Options = std::move(options);
  Set(m_Value, true);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) m_Options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  m_Options.insert(m_Options.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  m_Options.clear();
  // Written directly, so clearing the list raises no onValueChanged.
  m_Value = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool sendCallback) {
  const int last = static_cast<int>(m_Options.size()) - 1;
  // The empty list is handled apart because std::clamp requires its upper bound not to be below
  // the lower, and last is -1 here.
  const int v = last < 0 ? 0 : std::clamp(value, 0, last);
  if (v == m_Value) return;
  m_Value = v;
  RefreshShownValue();
  if (sendCallback) m_OnValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
  // Describe binds "value" straight to the field, bypassing the clamp in Set, so the index is
  // checked again before use.
  const OptionData* o = m_Value >= 0 && m_Value < static_cast<int>(m_Options.size()) ? &m_Options[m_Value] : nullptr;
  if (Text* t = m_CaptionText.get()) t->set_text(o ? o->text : std::string());
  if (Image* i = m_CaptionImage.get()) {
    i->set_sprite(o ? o->image : nullptr);
    i->set_enabled(o && o->image);
  }
}

void Dropdown::Show() {
  if (IsActive() && IsInteractable()) m_Expanded = true;
}

void Dropdown::Hide() { m_Expanded = false; }

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

}  // namespace engine
