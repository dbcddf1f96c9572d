/*
 * Derives texture, natural size and quad from the sprite in effect, which is the override while
 * one is set. Sprite changes mark layout, vertices and material, because all three depend on it;
 * the aspect setting marks vertices only. The layout's preferred size and SetNativeSize share the
 * same pixel-to-unit ratio.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Describe(Descriptor<Image>& d) {
  d.Field("sprite", &Image::m_Sprite).Field("type", &Image::m_Type).Field("preserveAspect", &Image::m_PreserveAspect);
}

void Image::set_sprite(std::shared_ptr<Sprite> s) {
  if (s == m_Sprite) return;
  m_Sprite = std::move(s);
  SetAllDirty();
}

void Image::set_overrideSprite(std::shared_ptr<Sprite> s) {
  if (s == m_OverrideSprite) return;
  m_OverrideSprite = std::move(s);
  SetAllDirty();
}

void Image::set_type(Type t) {
  if (t == m_Type) return;
  m_Type = t;
  SetVerticesDirty();
}

void Image::set_preserveAspect(bool v) {
  if (v == m_PreserveAspect) return;
  m_PreserveAspect = v;
  SetVerticesDirty();
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 64 pixels become 32
// units. A missing sprite or canvas counts as 100.
float Image::pixelsPerUnit() const {
  const float spritePpu = overrideSprite() ? overrideSprite()->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  return spritePpu / reference;
}

float Image::NativeSize(int axis) const {
  const auto& s = overrideSprite();
  if (!s) return 0;
  const Rect r = s->rect();
  return (axis == 0 ? r.width : r.height) / pixelsPerUnit();
}

void Image::SetNativeSize() {
  const auto& s = overrideSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const float ppu = pixelsPerUnit();
  // With both anchors at one point the parent's size adds nothing, so sizeDelta is the size
  // itself.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta({s->rect().width / ppu, s->rect().height / ppu});
  SetAllDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
  if (const auto& s = overrideSprite()) return s->texture();
  return MaskableGraphic::mainTexture();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  const auto& s = overrideSprite();
  if (!s) {
    MaskableGraphic::OnPopulateMesh(vh);
    return;
  }
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  // The height tests keep both ratios from dividing by zero.
  if (m_PreserveAspect && s->rect().height > 0 && r.height > 0) {
    const float spriteRatio = s->rect().width / s->rect().height;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    // A 2:1 sprite in a 100 by 100 rect gets height 50; with pivot 0.5 the bottom edge moves up by
    // 25, so the pivot point stays in place.
    if (spriteRatio > rectRatio) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      // A 1:2 sprite in the same rect gets width 50, and the left edge moves right by 25.
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  // Sprite uv order is top-left, top-right, bottom-left, bottom-right.
  const auto& uv = s->uv();
  const Color32 c = m_Color;
  const UIVertex quad[4] = {
      {{r.xMin(), r.yMin(), 0}, c, uv[2]},
      {{r.xMin(), r.yMax(), 0}, c, uv[0]},
      {{r.xMax(), r.yMax(), 0}, c, uv[1]},
      {{r.xMax(), r.yMin(), 0}, c, uv[3]},
  };
  vh.AddUIVertexQuad(quad);
}

}  // namespace engine
