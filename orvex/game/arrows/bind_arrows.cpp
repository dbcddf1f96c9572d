/*
 * Exposes the arrow component's drawing call to scripts.
 */
#include "orvex/game/arrows/bind_arrows.h"

#include "engine/core/Behaviour.h"
#include "orvex/game/arrows/ArrowLine.h"
#include "script/Script.h"

namespace Orvex {

void BindArrowLine(script::Binder& b) {
  // Draw is overloaded, so lambdas pick the form by its parameters; the shorter one leaves the
  // height at its default of 1.
  b.Class<ArrowLine>("ArrowLine")
      .Base<engine::Behaviour>()
      .Method("Draw", [](ArrowLine& a, float startX, float startY, float endX,
                         float endY) { a.Draw(startX, startY, endX, endY); })
      .Method("Draw", [](ArrowLine& a, float startX, float startY, float endX, float endY, float z) {
        a.Draw(startX, startY, endX, endY, z);
      });
}

}  // namespace Orvex
