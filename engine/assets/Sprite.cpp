/*
 * Builds sprites by cutting the requested rectangle to the texture and deriving pivot and texture
 * coordinates from what remains.
 */
#include "engine/assets/Sprite.h"

#include <algorithm>

#include "engine/base/Exception.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 normalizedPivot,
                                       float pixelsPerUnit, Vector4 border) {
  if (!texture) throw ArgumentNullException("texture");
  // Written as a negated comparison so that NaN is refused too.
  if (!(pixelsPerUnit > 0)) throw ArgumentOutOfRangeException("pixelsPerUnit", "pixels per unit must be above 0");
  auto s = std::make_shared<Sprite>();
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // On a texture 64 wide, a rect from 48 to 80 becomes 48 to 64: width 16, u from 0.75 to 1, and a
  // pivot of 0.5 lands at pixel 8 of the cut rect.
  float x0 = std::clamp(rect.xMin(), 0.0f, w), x1 = std::clamp(rect.xMax(), 0.0f, w);
  float y0 = std::clamp(rect.yMin(), 0.0f, h), y1 = std::clamp(rect.yMax(), 0.0f, h);
  s->m_Rect = Rect(x0, y0, x1 - x0, y1 - y0);
  s->m_Pivot = Vector2(normalizedPivot.x * s->m_Rect.width, normalizedPivot.y * s->m_Rect.height);
  s->m_PixelsPerUnit = pixelsPerUnit;
  s->m_Border = border;
  float u0 = w > 0 ? x0 / w : 0, u1 = w > 0 ? x1 / w : 0;
  float v0 = h > 0 ? y0 / h : 0, v1 = h > 0 ? y1 / h : 0;
  s->m_Uv = {Vector2(u0, v1), Vector2(u1, v1), Vector2(u0, v0), Vector2(u1, v0)};
  // The parameter is empty after the move, so the name is read through the member.
  s->m_Texture = std::move(texture);
  s->set_name(s->m_Texture->name());
  return s;
}

Vector2 Sprite::normalizedPivot() const {
  return {m_Rect.width > 0 ? m_Pivot.x / m_Rect.width : 0.5f, m_Rect.height > 0 ? m_Pivot.y / m_Rect.height : 0.5f};
}

}  // namespace engine
