#pragma once
// Mesh effects: components beside a graphic that change its mesh after the graphic built it.
// Shadow draws a copy of the graphic's mesh beneath it, moved by effectDistance and tinted with
// effectColor (times the graphic's own alpha when useGraphicAlpha); Outline draws four such copies,
// one towards each diagonal. Texts (painted from their glyphs, not a mesh) get the same copies
// from the painter, through Offsets().
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Graphic;

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
  ENGINE_OBJECT(BaseMeshEffect, UIBehaviour, "engine.BaseMeshEffect")

 public:
  BaseMeshEffect() = default;
  // The graphic on the same node, or null.
  Graphic* graphic() const;

 protected:
  void OnEnable() override { SetGraphicDirty(); }
  void OnDisable() override { SetGraphicDirty(); }
  void SetGraphicDirty();
};

class Shadow : public BaseMeshEffect {
  ENGINE_OBJECT(Shadow, BaseMeshEffect, "engine.Shadow")

 public:
  Shadow() = default;

  Color effectColor() const { return m_EffectColor; }
  void set_effectColor(Color c);
  // Kept within ±600 on each axis.
  Vector2 effectDistance() const { return m_EffectDistance; }
  void set_effectDistance(Vector2 v);
  bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
  void set_useGraphicAlpha(bool v);

  // Where the copies go, in the graphic's local units, drawn in this order beneath the graphic.
  virtual void Offsets(std::vector<Vector2>& out) const { out.assign(1, m_EffectDistance); }
  // The colour of a copy of a vertex of this colour.
  Color32 CopyColor(Color32 original) const;

  void ModifyMesh(VertexHelper& vh) override;

  static void Describe(Descriptor<Shadow>& d);

 protected:
  Color m_EffectColor{0, 0, 0, 0.5f};
  Vector2 m_EffectDistance{1, -1};
  bool m_UseGraphicAlpha = true;

 private:
  std::vector<UIVertex> m_Stream;  // reused between rebuilds
  std::vector<UIVertex> m_Output;
  std::vector<Vector2> m_Offsets;
};

class Outline : public Shadow {
  ENGINE_OBJECT(Outline, Shadow, "engine.Outline")

 public:
  Outline() = default;
  void Offsets(std::vector<Vector2>& out) const override;
  static void Describe(Descriptor<Outline>&);
};

}  // namespace engine
