/*
 * Selecting a page, by index or by name, runs through set_selectedIndex, which switches the active
 * state of the old and new nodes and then raises the event. LoadView returns a copy of the page
 * with its node filled in, and the caller stores that copy in m_ViewList, so a loaded page is
 * reused while its node lives.
 */
#include "orvex/ui/views/UIViewStack.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "orvex/assets/Assets.h"
#include "orvex/shell/OrvexHelper.h"

namespace Orvex {

UIViewStack::View UIViewStack::View::Remap(const View& v, const engine::ObjectRemap& remap) {
  View out = v;
  // Only a live reference is mapped; an expired one stays expired in the copy.
  if (auto t = v.value.lock())
    out.value = engine::WeakRef<engine::Transform>(std::dynamic_pointer_cast<engine::Transform>(remap.Map(t)));
  return out;
}

UIViewStack::View UIViewStack::LoadView(const View& view, bool preload) {
  if (view.path.empty()) return view;
  std::shared_ptr<engine::Node> made = Assets::InstantiatePrefab(view.path);
  if (!made) throw engine::FileNotFoundException("UIViewStack: no template at '" + view.path + "'");
  made->SetParent(node(), false);
  made->set_name(view.name);
  // A preloaded page is not activated here; selecting it later finds its value set and activates
  // it then.
  if (preload)
    OrvexHelper::SetLayer(made.get(), node()->layer());
  else
    made->SetActive(true);
  View loaded = view;
  loaded.value = engine::WeakRef<engine::Transform>(made->transform());
  return loaded;
}

void UIViewStack::set_selectedIndex(int32_t value) {
  // With three pages, 7 becomes 2 and -4 becomes -1; with no pages both bounds are -1.
  value = std::clamp(value, -1, count() - 1);
  if (value == m_SelectedIndex) return;
  // A page to load is made first, so a missing template changes nothing.
  std::optional<View> loaded;
  if (value >= 0) {
    const View& next = m_ViewList[static_cast<std::size_t>(value)];
    if (!next.value.get()) loaded = LoadView(next, false);
  }
  if (m_SelectedIndex >= 0 && m_SelectedIndex < count())
    if (engine::Transform* shown = m_ViewList[static_cast<std::size_t>(m_SelectedIndex)].value.get())
      shown->node()->SetActive(false);
  // Stored before the event, so a handler that reads selectedIndex sees the new page.
  m_SelectedIndex = value;
  if (value >= 0) {
    View& page = m_ViewList[static_cast<std::size_t>(value)];
    if (loaded)
      page = *loaded;
    else if (engine::Transform* t = page.value.get())
      t->node()->SetActive(true);
  }
  m_OnValueChanged.Invoke(m_SelectedIndex);
}

std::optional<std::string> UIViewStack::selectedName() const {
  if (m_SelectedIndex < 0 || m_SelectedIndex >= count()) return std::nullopt;
  return m_ViewList[static_cast<std::size_t>(m_SelectedIndex)].name;
}

void UIViewStack::set_selectedName(const std::optional<std::string>& value) {
  if (value == selectedName()) return;
  if (!value || value->empty()) {
    set_selectedIndex(-1);
    return;
  }
  // Names may repeat: for pages A, B, A the backward search finds index 2 first.
  for (int32_t i = count() - 1; i >= 0; --i)
    if (m_ViewList[static_cast<std::size_t>(i)].name == *value) {
      set_selectedIndex(i);
      return;
    }
}

engine::Transform* UIViewStack::selectedValue() const {
  if (m_SelectedIndex < 0 || m_SelectedIndex >= count()) return nullptr;
  return m_ViewList[static_cast<std::size_t>(m_SelectedIndex)].value.get();
}

void UIViewStack::Clear() {
  m_ViewList.clear();
  m_SelectedIndex = -1;
}

void UIViewStack::Preload() {
  // Each page is stored as soon as it is loaded: if the template at index 1 of 3 is missing, page
  // 2 keeps its node and page 0 is untouched.
  for (int32_t i = count() - 1; i >= 0; --i) {
    View loaded = LoadView(m_ViewList[static_cast<std::size_t>(i)], true);
    m_ViewList[static_cast<std::size_t>(i)] = std::move(loaded);
  }
}

}  // namespace Orvex
