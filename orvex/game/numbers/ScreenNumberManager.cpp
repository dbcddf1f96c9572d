/*
 * Places each number in the first instance that accepts it. Destroyed instances are pruned from
 * the list first, then the text is checked once, and only when every living instance refuses is
 * the template's node cloned under this one. The new copy joins the end of the list, so older
 * instances are filled first.
 */
#include "orvex/game/numbers/ScreenNumberManager.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/core/Clone.h"
#include "engine/core/Node.h"

void ScreenNumberManager::Describe(engine::Descriptor<ScreenNumberManager>& d) {
  d.Field("m_Template", &ScreenNumberManager::m_Template);
}

void ScreenNumberManager::ShowNumber(const std::string& numbers, float x, float y, float z) {
  std::erase_if(m_ScreenNumbers, [](const engine::WeakRef<ScreenNumber>& n) { return !n.alive(); });
  // Every copy has the template's glyphs, so the text is checked once, before any slot is taken.
  ScreenNumber* glyphs = m_Template.get();
  // The pruning above leaves only living entries, so the front copy can check the text after the
  // template is gone; numbers then still show until a new copy is needed.
  if (!glyphs && !m_ScreenNumbers.empty()) glyphs = m_ScreenNumbers.front().get();
  if (!glyphs) throw engine::InvalidOperationException("ScreenNumberManager has no template");
  glyphs->CheckText(numbers);

  for (const auto& instance : m_ScreenNumbers)
    if (ScreenNumber* n = instance.get(); n && n->ShowNumber(numbers, x, y, z)) return;

  ScreenNumber* original = m_Template.get();
  if (!original || !original->node()) throw engine::InvalidOperationException("ScreenNumberManager has no template");
  auto copy = engine::Instantiate(*original->node(), node(), false);
  auto* made = copy ? copy->GetComponent<ScreenNumber>() : nullptr;
  if (!made) throw engine::InvalidOperationException("ScreenNumberManager has no template");
  m_ScreenNumbers.emplace_back(made);
  made->ShowNumber(numbers, x, y, z);
}

void RegisterNumberTypes() {
  (void)ScreenNumber::StaticType();
  (void)ScreenNumberManager::StaticType();
}

void ScreenNumberManager::Clear() {
  for (const auto& instance : m_ScreenNumbers)
    if (ScreenNumber* n = instance.get()) n->Clear();
}
