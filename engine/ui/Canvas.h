#pragma once
// engine::Canvas: the root of a UI layer. A root canvas in overlay mode covers the screen: its rect
// is the screen size divided by the scale factor, centred on (W/2, H/2) and scaled by the scale
// factor, so world coordinates are screen pixels (origin bottom-left). A canvas below another
// (nested) draws and is hit within its root's order unless it overrides sorting.
// Draw depth: the position of a graphic in a pre-order walk of the root canvas's active subtree
// (nested canvases included); later means above.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour {
  ENGINE_OBJECT(Canvas, UIBehaviour, "engine.Canvas")

 public:
  Canvas() = default;
  ~Canvas() override;

  RenderMode renderMode() const { return m_RenderMode; }
  void set_renderMode(RenderMode m);
  float scaleFactor() const { return m_ScaleFactor; }
  void set_scaleFactor(float f);
  float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
  void set_referencePixelsPerUnit(float v) { m_ReferencePixelsPerUnit = v > 0 ? v : 100.0f; }
  bool overrideSorting() const { return m_OverrideSorting; }
  void set_overrideSorting(bool v) { m_OverrideSorting = v; }
  int sortingOrder() const { return m_SortingOrder; }
  void set_sortingOrder(int v) { m_SortingOrder = v; }
  int sortingLayerID() const { return m_SortingLayerID; }
  void set_sortingLayerID(int v) { m_SortingLayerID = v; }
  // The camera of a camera-mode canvas; none draws it like an overlay.
  Camera* worldCamera() const { return m_WorldCamera; }
  void set_worldCamera(Camera* c) { m_WorldCamera = c; }

  bool isRootCanvas() const;
  // The topmost enabled canvas at or above this one.
  Canvas* rootCanvas() const;
  // Order among root canvases: sorting order, then the order in which they were enabled.
  int renderOrder() const { return m_RenderOrder; }
  // The sorting order that applies to this canvas's graphics.
  int effectiveSortingOrder() const;

  // The graphics this root canvas draws, in depth order, each with its nearest canvas. Refreshed
  // on every call (sets each graphic's depth); the list is reused, so it allocates only when
  // it grows.
  struct DrawEntry {
    Graphic* graphic;
    Canvas* canvas;
  };
  const std::vector<DrawEntry>& CollectDrawList();

  // Screen size in pixels shared by all overlay canvases (default 1280 x 720).
  static Vector2 screenSize();
  // Sets engine::Screen's size; every overlay canvas follows the screen's size however it is set.
  static void SetScreenSize(int width, int height);
  static void ScreenResized();
  // Enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& allCanvases();
  // Enabled root canvases sorted by sorting order, then enable order.
  static std::vector<Canvas*> SortedRootCanvases();
  // Runs the canvas update now (layout, then graphics).
  static void ForceUpdateCanvases();

  // The nearest enabled canvas at or above a node.
  static Canvas* FindCanvasFor(const Node* node);

  // Places a root overlay canvas's rect over the screen; a no-op for other canvases.
  void UpdateRootRect();

  static void Describe(Descriptor<Canvas>& d);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  void Walk(Node& node, Canvas* current, std::vector<DrawEntry>& out);

  RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
  float m_ScaleFactor = 1.0f;
  float m_ReferencePixelsPerUnit = 100.0f;
  bool m_OverrideSorting = false;
  int m_SortingOrder = 0;
  int m_SortingLayerID = 0;
  Camera* m_WorldCamera = nullptr;
  int m_RenderOrder = 0;
  std::vector<DrawEntry> m_DrawList;
};

}  // namespace engine
