/*
 * Exposes the manager's ShowNumber and Clear to scripts, with Behaviour as its base, so scripts
 * never pick an instance or slot themselves.
 */
#include "orvex/game/numbers/bind_numbers.h"

#include "engine/core/Behaviour.h"
#include "orvex/game/numbers/ScreenNumberManager.h"
#include "script/Script.h"

namespace Orvex {

void BindScreenNumberManager(script::Binder& b) {
  b.Class<ScreenNumberManager>("ScreenNumberManager")
      .Base<engine::Behaviour>()
      .Method("ShowNumber", &ScreenNumberManager::ShowNumber)
      .Method("Clear", &ScreenNumberManager::Clear);
}

}  // namespace Orvex
