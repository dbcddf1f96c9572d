/*
 * Adds shifted, recoloured copies of a graphic's triangles beneath the original. Setters store a
 * value and mark the graphic's vertices dirty; ModifyMesh() then reads the mesh as a triangle
 * stream, asks the virtual Offsets() where copies go and writes the mesh back. Outline changes
 * just those offsets.
 */
#include "engine/ui/Shadow.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::SetGraphicDirty() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::Describe(Descriptor<Shadow>& d) {
  d.Property("effectColor", &Shadow::effectColor, &Shadow::set_effectColor)
      .Property("effectDistance", &Shadow::effectDistance, &Shadow::set_effectDistance)
      .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::set_useGraphicAlpha);
}

void Shadow::set_effectColor(Color c) {
  m_EffectColor = c;
  SetGraphicDirty();
}

void Shadow::set_effectDistance(Vector2 v) {
  static constexpr float kMax = 600.0f;
  // NaN becomes 0: a copy at no offset is harmless, one at NaN is not drawable.
  auto clamp = [](float f) { return f == f ? std::clamp(f, -kMax, kMax) : 0.0f; };
  m_EffectDistance = Vector2(clamp(v.x), clamp(v.y));
  SetGraphicDirty();
}

void Shadow::set_useGraphicAlpha(bool v) {
  m_UseGraphicAlpha = v;
  SetGraphicDirty();
}

Color32 Shadow::CopyColor(Color32 original) const {
  Color32 c = m_EffectColor;
  // Multiplies two 0-255 alphas, with 127 added to round to nearest: 128 and 128 give 16511 / 255
  // = 64.
  if (m_UseGraphicAlpha) c.a = static_cast<std::uint8_t>((c.a * original.a + 127) / 255);
  return c;
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  vh.GetUIVertexStream(m_Stream);
  Offsets(m_Offsets);
  m_Output.clear();
  for (Vector2 offset : m_Offsets)
    for (UIVertex v : m_Stream) {
      v.position.x += offset.x;
      v.position.y += offset.y;
      v.color = CopyColor(v.color);
      m_Output.push_back(v);
    }
  // The original goes last so that it is drawn over its copies. A six-vertex quad under Outline
  // becomes 4 * 6 + 6 = 30 vertices.
  m_Output.insert(m_Output.end(), m_Stream.begin(), m_Stream.end());
  vh.Clear();
  vh.AddUIVertexTriangleStream(m_Output);
}

void Outline::Offsets(std::vector<Vector2>& out) const {
  const Vector2 d = m_EffectDistance;
  out.assign({{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}});
}

}  // namespace engine
