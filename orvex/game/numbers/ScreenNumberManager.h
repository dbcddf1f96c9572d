#pragma once
// ScreenNumberManager: offers each number to its ScreenNumber instances in creation order, and
// makes another copy of m_Template under its own node (keeping the copy's local placement) when
// every instance is full. A text is checked before it is offered, so a bad one takes no slot
// and makes no instance.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"
#include "orvex/game/numbers/ScreenNumber.h"

class ScreenNumberManager : public engine::Behaviour {
  ENGINE_OBJECT(ScreenNumberManager, engine::Behaviour, "ScreenNumberManager")
 public:
  // Throws InvalidOperationException "ScreenNumberManager has no template" when it needs a copy
  // (or a glyph set to check against) and has no template; ArgumentException for a bad text.
  void ShowNumber(const std::string& numbers, float x, float y, float z);
  // Clear on every instance, in list order.
  void Clear();

  engine::WeakRef<ScreenNumber> m_Template;
  // Every instance made so far, in creation order (run-time).
  std::vector<engine::WeakRef<ScreenNumber>> m_ScreenNumbers;

  static void Describe(engine::Descriptor<ScreenNumberManager>& d);
};

// Makes ScreenNumber and ScreenNumberManager known to the template reader.
void RegisterNumberTypes();
