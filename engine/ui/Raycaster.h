#pragma once
// Pointer-input receivers. Each enabled raycaster on an active node reports the graphics of its
// canvas under a screen point; the event system merges them topmost first.
#include <vector>

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class Graphic;

class BaseRaycaster : public UIBehaviour {
  ENGINE_OBJECT(BaseRaycaster, UIBehaviour, "engine.BaseRaycaster")

 public:
  BaseRaycaster() = default;
  ~BaseRaycaster() override;

  // Appends hits for eventData.position, topmost first.
  virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    (void)eventData;
    (void)results;
  }
  virtual Camera* eventCamera() const { return nullptr; }
  // Orders of whole raycasters: higher goes first.
  virtual int sortOrderPriority() const { return 0; }
  virtual int renderOrderPriority() const { return 0; }

  // Enabled raycasters, in enable order.
  static const std::vector<BaseRaycaster*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class GraphicRaycaster : public BaseRaycaster {
  ENGINE_OBJECT(GraphicRaycaster, BaseRaycaster, "engine.GraphicRaycaster")

 public:
  GraphicRaycaster() = default;

  bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
  void set_ignoreReversedGraphics(bool v) { m_IgnoreReversedGraphics = v; }

  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  Canvas* canvas() const;

  static void Describe(Descriptor<GraphicRaycaster>& d);

 private:
  bool m_IgnoreReversedGraphics = true;
  std::vector<RaycastResult> m_Hits;
};

}  // namespace engine
