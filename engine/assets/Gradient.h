#pragma once
// engine::Gradient: a colour ramp over [0, 1] made of colour keys (RGB) and alpha keys, blended
// linearly between keys (or stepping at each key in Fixed mode). Evaluate(t) clamps t to [0, 1];
// before the first key and after the last one the end key's value holds. With no keys the
// gradient is opaque white. Components hold a gradient by reference; templates write it inline.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient : public Object {
  ENGINE_OBJECT(Gradient, Object, "engine.Gradient")
 public:
  Gradient() = default;

  const std::vector<GradientColorKey>& colorKeys() const { return m_ColorKeys; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return m_AlphaKeys; }
  // Keys are sorted by time; times are clamped to [0, 1].
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  GradientMode mode() const { return m_Mode; }
  void set_mode(GradientMode m) { m_Mode = m; }

  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> m_ColorKeys;
  std::vector<GradientAlphaKey> m_AlphaKeys;
  GradientMode m_Mode = GradientMode::Blend;
};

}  // namespace engine
