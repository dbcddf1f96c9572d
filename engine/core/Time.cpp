/*
 * Clamps the frame's real delta to 0..maximumDeltaTime, then scales it for game time: 0.1 s at
 * scale 0.5 advances time by 0.05.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
  if (!(unscaledDelta >= 0.0f)) unscaledDelta = 0.0f;  // negative or NaN
  if (unscaledDelta > s.maximumDeltaTime) unscaledDelta = s.maximumDeltaTime;
  ++s.frameCount;
  s.unscaledDeltaTime = unscaledDelta;
  s.unscaledTime += unscaledDelta;
  s.deltaTime = unscaledDelta * s.timeScale;
  s.time += s.deltaTime;
}

}  // namespace engine
