#pragma once
// engine::Graphic: the base of everything a canvas draws. A graphic builds its mesh in
// OnPopulateMesh (in the node's local space) and hands it to its CanvasRenderer when the canvas
// update rebuilds it. Changes only mark it dirty (SetVerticesDirty, SetMaterialDirty,
// SetAllDirty); the rebuild happens once, in the pre-render phase.
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class CanvasRenderer;
class Camera;

class Graphic : public UIBehaviour, public ICanvasElement {
  ENGINE_OBJECT(Graphic, UIBehaviour, "engine.Graphic")

 public:
  Graphic() = default;
  ~Graphic() override;

  // The material every UI graphic draws with unless it is given another (one shared instance).
  static const std::shared_ptr<Material>& defaultGraphicMaterial();
  virtual std::shared_ptr<Material> defaultMaterial() const { return defaultGraphicMaterial(); }

  Color color() const { return m_Color; }
  void set_color(Color c);
  // The current material: the one set, or the default material (the same object each time, so
  // identity comparisons with defaultMaterial() hold).
  std::shared_ptr<Material> material() const { return m_Material ? m_Material : defaultMaterial(); }
  void set_material(std::shared_ptr<Material> m);
  virtual std::shared_ptr<Material> materialForRendering() const { return material(); }
  // The texture drawn: the material's main texture here; none draws plain white.
  virtual std::shared_ptr<Texture> mainTexture() const;

  bool raycastTarget() const { return m_RaycastTarget; }
  void set_raycastTarget(bool v) { m_RaycastTarget = v; }
  // Build the mesh through the legacy path (kept as a flag; the mesh is built the same way).
  bool useLegacyMeshGeneration() const { return m_UseLegacyMeshGeneration; }
  void set_useLegacyMeshGeneration(bool v) { m_UseLegacyMeshGeneration = v; }

  CanvasRenderer* canvasRenderer() const;
  // The nearest enabled canvas above this graphic.
  Canvas* canvas() const;
  // Position in the root canvas's draw order (refreshed by each draw-list walk); -1 when not drawn.
  int depth() const { return m_Depth; }
  void set_depth(int d) { m_Depth = d; }

  virtual void SetAllDirty();
  virtual void SetLayoutDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  bool verticesDirty() const { return m_VertsDirty; }
  bool materialDirty() const { return m_MaterialDirty; }

  // ICanvasElement
  void Rebuild(CanvasUpdate executing) override;
  Transform* transform() const override { return Component::transform(); }
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsDestroyed() const override { return destroyed(); }

  // Whether a screen point that lies inside the rect hits this graphic: every raycast filter
  // (masks) on this node and its ancestors up to the root canvas must accept it.
  virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;

  // Fills the mesh: here a quad over the rect in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);

  // Builds and hands over the mesh now (the pre-render step does this for dirty graphics).
  virtual void UpdateGeometry();
  virtual void UpdateMaterial();

  static void Describe(Descriptor<Graphic>& d);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
  void OnTransformParentChanged() override;
  void OnCanvasHierarchyChanged() override { SetAllDirty(); }

  Color m_Color = Color::white();
  std::shared_ptr<Material> m_Material;
  bool m_RaycastTarget = true;
  bool m_UseLegacyMeshGeneration = false;

 private:
  bool m_VertsDirty = false;
  bool m_MaterialDirty = false;
  int m_Depth = -1;
  LayoutMarkMemo m_LayoutMark;  // a text written many times before the next update marks once
  VertexHelper m_VertexHelper;
};

// A graphic that masks (Mask) and clip rects (RectMask2D) act on.
class MaskableGraphic : public Graphic {
  ENGINE_OBJECT(MaskableGraphic, Graphic, "engine.MaskableGraphic")

 public:
  MaskableGraphic() = default;
  bool maskable() const { return m_Maskable; }
  void set_maskable(bool v) { m_Maskable = v; }

  // Called by a clip rect with its rect in canvas space: a graphic wholly outside is culled.
  virtual void Cull(const Rect& clipRect, bool validRect);
  virtual void SetClipRect(const Rect& clipRect, bool validRect);

  static void Describe(Descriptor<MaskableGraphic>& d);

 protected:
  bool m_Maskable = true;
};

}  // namespace engine
