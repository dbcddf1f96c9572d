/*
 * Plays a shake by rolling its random offsets once and then interpolating along them. Startup
 * builds the list from what Setup stored, and Apply turns eased progress into a point between two
 * neighbouring offsets, so playing it again without a new Startup repeats the same shake.
 */
#include "tween/lib/ShakeTweener.h"

#include <algorithm>

#include "tween/lib/TweenManager.h"

namespace tween {

void ShakeTweener::Setup(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut, bool snapping) {
  m_Getter = std::move(getter);
  m_Setter = std::move(setter);
  m_Duration = duration;
  m_Strength = strength;
  m_Vibrato = std::max(vibrato, 0);
  m_Randomness = std::clamp(randomness, 0.f, 180.f);
  m_FadeOut = fadeOut;
  m_Snapping = snapping;
}

void ShakeTweener::Startup() {
  m_Start = m_Getter ? m_Getter() : Vector3{};
  engine::RandomSource& random = m_Manager->random();
  // At least two segments, so one random offset lies between the zero ends: vibrato 10 over 0.5 s
  // gives 5 segments and 6 offsets.
  const int segments = std::max(2, static_cast<int>(static_cast<float>(m_Vibrato) * m_Duration));
  m_Offsets.clear();
  m_Offsets.push_back({});
  Vector3 direction = random.onUnitSphere();
  for (int i = 1; i < segments; ++i) {
    if (i > 1) {
      direction = AngleAxis(random.Range(-m_Randomness, m_Randomness), random.onUnitSphere()) * -direction;
    }
    // With 5 segments the strength falls 0.8, 0.6, 0.4, 0.2 before the final zero.
    const float fade = m_FadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.f;
    m_Offsets.push_back(
        {direction.x * m_Strength.x * fade, direction.y * m_Strength.y * fade, direction.z * m_Strength.z * fade});
  }
  m_Offsets.push_back({});
}

void ShakeTweener::Apply(int, float eased, bool) {
  const int segments = static_cast<int>(m_Offsets.size()) - 1;
  Vector3 offset;
  if (segments > 0) {
    const float p = std::clamp(eased, 0.f, 1.f) * static_cast<float>(segments);
    // Progress 1 stays in the last segment with local 1, which keeps k + 1 inside the list.
    const int k = std::min(static_cast<int>(p), segments - 1);
    const float local = p - static_cast<float>(k);
    offset = m_Offsets[k] + (m_Offsets[k + 1] - m_Offsets[k]) * local;
  }
  Vector3 v = m_Start + offset;
  if (m_Snapping) v = ValueOps<Vector3>::Snap(v);
  if (m_Setter) m_Setter(v);
}

void ShakeTweener::Reset() {
  Tweener::Reset();
  m_Getter = nullptr;
  m_Setter = nullptr;
  m_Offsets.clear();
}

}  // namespace tween
