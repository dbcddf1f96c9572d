#pragma once
// engine::Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
//  - rect(): the pixel rectangle in the texture, origin at the bottom-left corner, y up.
//  - uv(): the four texture coordinates in the order top-left, top-right, bottom-left,
//    bottom-right (v = 0 is the bottom row of the texture).
//  - pivot(): the pivot in pixels from the rect's bottom-left corner.
//  - naturalSize(): the rect's size divided by pixelsPerUnit (world units).
//  - border(): the nine-slice borders in pixels (left, bottom, right, top).
// A sprite holds its texture.
#include <array>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Sprite : public Object {
  ENGINE_OBJECT(Sprite, Object, "engine.Sprite")
 public:
  Sprite() = default;
  // normalizedPivot is (0, 0) at the rect's bottom-left and (1, 1) at its top-right. A rect
  // outside the texture is cut to it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 normalizedPivot,
                                        float pixelsPerUnit = 100.0f, Vector4 border = {});

  const std::shared_ptr<Texture>& texture() const { return m_Texture; }
  const Rect& rect() const { return m_Rect; }
  Vector2 pivot() const { return m_Pivot; }
  Vector2 normalizedPivot() const;
  float pixelsPerUnit() const { return m_PixelsPerUnit; }
  Vector4 border() const { return m_Border; }
  const std::array<Vector2, 4>& uv() const { return m_Uv; }
  Vector2 naturalSize() const { return {m_Rect.width / m_PixelsPerUnit, m_Rect.height / m_PixelsPerUnit}; }

 private:
  std::shared_ptr<Texture> m_Texture;
  Rect m_Rect;
  Vector2 m_Pivot;
  float m_PixelsPerUnit = 100.0f;
  Vector4 m_Border;
  std::array<Vector2, 4> m_Uv{};
};

}  // namespace engine
