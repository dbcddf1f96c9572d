/*
 * Keeps colour and alpha keys as two separately sorted lists and samples each on its own, so the
 * two may differ in count and times. SetKeys establishes the order that the search in Sample
 * relies on.
 */
#include "engine/assets/Gradient.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Mathf::Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Mathf::Clamp01(k.time);
  // Stable, so keys with equal times keep the caller's order. With red then blue both at 0.5, t =
  // 0.5 gives red and anything just above starts from blue, which makes a hard edge.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  m_ColorKeys = std::move(colorKeys);
  m_AlphaKeys = std::move(alphaKeys);
}

namespace {

// Index of the first key whose time is >= t, with the blend factor from the key before it.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      // Fixed takes the key that ends the interval: with keys at 0 and 0.5, t = 0.25 gives the key
      // at 0.5, where Blend would mix them with f = 0.5.
      if (mode == GradientMode::Fixed) return get(keys[i]);
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      Value a = get(keys[i - 1]), b = get(keys[i]);
      return a + (b - a) * f;
    }
  }
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  // The alpha stored in a colour key is ignored; the fourth component is only padding.
  Vector4 rgb = Sample(m_ColorKeys, t, m_Mode, Vector4(1, 1, 1, 0),
                       [](const GradientColorKey& k) { return Vector4(k.color.r, k.color.g, k.color.b, 0); });
  float a = Sample(m_AlphaKeys, t, m_Mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(rgb.x, rgb.y, rgb.z, a);
}

}  // namespace engine
